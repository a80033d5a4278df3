/*
 * Turns a fetch request into the pieces of a SQL query: a condition with ? placeholders, the
 * arguments for them, an order, a limit and an offset. SqlSelection::of calls conditionOf, which
 * walks the predicate tree and appends each argument as it writes that argument's placeholder, so
 * the two stay in step. A comparison between differing kinds of value makes the result absent,
 * apart from the few cases settled here. The case-insensitive conditions call functions that
 * defineFunctions must first have registered on the connection.
 */
#include "platform/objectstore/SqlSelection.h"

#include <algorithm>

#include "platform/foundation/TextMatching.h"
#include "platform/sqlite/SqliteConnection.h"

namespace platform::objectstore {
namespace {

constexpr const char* kFoldedContains = "kv_folded_contains";
constexpr const char* kFoldedEquals = "kv_folded_equals";

// The operands arrive folded already.
bool foldedContains(std::string_view text, std::string_view folded) {
  return TextMatching::caseFolded(text).find(folded) != std::string::npos;
}
bool foldedEquals(std::string_view text, std::string_view folded) {
  return TextMatching::caseFolded(text) == folded;
}

// A Boolean column may hold any integer a save let through; memory reads every non-zero one as true.
std::string columnOf(const Attribute& attribute) {
  // A stored 2 becomes 1 here and so equals a bound true. NULL != 0 is still NULL, so the IS NULL
  // tests work on this expression as well.
  const auto name = SqlSelection::quoted(attribute.name);
  return attribute.type == AttributeType::boolean ? "(" + name + " != 0)" : name;
}

// Whether SQL compares the value with the attribute's stored values as memory does.
bool comparable(const Value& value, AttributeType type) {
  // The kinds must match exactly: an integer against a real attribute is refused, and so is an
  // absent value, which conditionOf handles before it asks.
  switch (type) {
    case AttributeType::text:
      return std::holds_alternative<std::string>(value);
    case AttributeType::real:
      return std::holds_alternative<double>(value);
    case AttributeType::boolean:
      return std::holds_alternative<bool>(value);
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64:
      return std::holds_alternative<std::int64_t>(value);
  }
  return false;
}

bool isInteger(AttributeType type) {
  return type == AttributeType::integer16 || type == AttributeType::integer32 ||
         type == AttributeType::integer64;
}

Value argumentOf(const Value& value) {
  // A Boolean is bound as 1 or 0, the two values the column expression gives.
  if (const auto* flag = std::get_if<bool>(&value)) return std::int64_t{*flag ? 1 : 0};
  return value;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

}  // namespace

std::string SqlSelection::quoted(const std::string& name) {
  std::string text = "\"";
  for (const char character : name) {
    text += character;
    // A quote inside the name is doubled, so a"b becomes "a""b" and does not end the identifier
    // early.
    if (character == '"') text += '"';
  }
  return text + "\"";
}

bool SqlSelection::defineFunctions(sqlite::SqliteConnection& connection) {
  return connection.defineTextTest(kFoldedContains, foldedContains) &&
         connection.defineTextTest(kFoldedEquals, foldedEquals);
}

// A NULL result counts as false when rows are chosen, and no predicate kind negates another, so a
// comparison with NULL drops the row unless the text adds its own NULL test. After an absent
// result, arguments may hold leftovers from parts already written.
std::optional<std::string> SqlSelection::conditionOf(const Predicate& predicate,
                                                     const EntityDescription& entity,
                                                     std::vector<Value>& arguments) {
  using Kind = Predicate::Kind;
  if (predicate.kind_ == Kind::allOf || predicate.kind_ == Kind::anyOf) {
    const bool all = predicate.kind_ == Kind::allOf;
    // The same answers as evaluate gives for empty groups; an empty joined text would not be a
    // valid condition.
    if (predicate.children_.empty()) return all ? "1" : "0";
    std::vector<std::string> parts;
    for (const auto& child : predicate.children_) {
      auto part = conditionOf(child, entity, arguments);
      if (!part) return std::nullopt;
      // A part may contain a bare OR, as lessThan does, and AND binds tighter, so without the
      // parentheses the group would change meaning.
      parts.push_back("(" + *part + ")");
    }
    return joined(parts, all ? " AND " : " OR ");
  }
  const auto* attribute = entity.attribute(predicate.key_);
  if (!attribute) return std::nullopt;
  const auto column = columnOf(*attribute);
  const auto& values = predicate.values_;
  const bool absent = !values.empty() && std::holds_alternative<std::monostate>(values.front());
  const auto bound = [&arguments](const Value& value) {
    arguments.push_back(argumentOf(value));
    return std::string("?");
  };
  switch (predicate.kind_) {
    case Kind::containsIgnoringCase:
    case Kind::equalIgnoringCase:
      // Only texts fold; numbers never match.
      if (attribute->type != AttributeType::text) return "0";
      return std::string(predicate.kind_ == Kind::containsIgnoringCase ? kFoldedContains : kFoldedEquals) +
             "(" + column + ", " + bound(values.front()) + ")";
    case Kind::equal:
      if (absent) return column + " IS NULL";
      if (isInteger(attribute->type) && std::holds_alternative<std::string>(values.front())) {
        // Text "42" is bound as the integer 42; "4x" can equal no integer, so the condition is
        // plainly false.
        const auto number = Predicate::integerOfText(std::get<std::string>(values.front()));
        return number ? column + " = " + bound(*number) : "0";
      }
      if (!comparable(values.front(), attribute->type)) return std::nullopt;
      return column + " = " + bound(values.front());
    case Kind::notEqual:
      if (absent) return column + " IS NOT NULL";
      if (!comparable(values.front(), attribute->type)) return std::nullopt;
      // IS NOT also selects NULL rows, which differ from the value; != would give NULL for them
      // and leave them out.
      return column + " IS NOT " + bound(values.front());
    case Kind::lessThan:
      // Absent is below every value.
      if (absent) return "0";
      if (!comparable(values.front(), attribute->type)) return std::nullopt;
      // NULL < ? is NULL, so rows without a value need their own test to count as lowest.
      return column + " IS NULL OR " + column + " < " + bound(values.front());
    case Kind::greaterThan:
      if (absent) return column + " IS NOT NULL";
      if (!comparable(values.front(), attribute->type)) return std::nullopt;
      return column + " > " + bound(values.front());
    case Kind::greaterThanOrEqual:
      // Every value, absent too, is at least absent.
      if (absent) return "1";
      if (!comparable(values.front(), attribute->type)) return std::nullopt;
      return column + " >= " + bound(values.front());
    case Kind::in: {
      std::vector<std::string> placeholders;
      bool withAbsent = false;
      for (const auto& value : values) {
        // NULL inside an IN list matches nothing, so absent gets its own test: 3, absent and 5
        // give IN (?, ?) OR IS NULL, with 3 and 5 as arguments.
        if (std::holds_alternative<std::monostate>(value)) {
          withAbsent = true;
        } else if (!comparable(value, attribute->type)) {
          return std::nullopt;
        } else {
          placeholders.push_back(bound(value));
        }
      }
      std::vector<std::string> parts;
      if (!placeholders.empty()) parts.push_back(column + " IN (" + joined(placeholders, ", ") + ")");
      if (withAbsent) parts.push_back(column + " IS NULL");
      return parts.empty() ? "0" : joined(parts, " OR ");
    }
    default:
      return std::nullopt;
  }
}

std::optional<SqlSelection> SqlSelection::of(const FetchRequest& request, const EntityDescription& entity) {
  SqlSelection selection;
  if (request.predicate) {
    auto condition = conditionOf(*request.predicate, entity, selection.arguments);
    if (!condition) return std::nullopt;
    selection.condition = std::move(*condition);
  }
  std::vector<std::string> order;
  for (const auto& sort : request.sortDescriptors) {
    const auto* attribute = entity.attribute(sort.key);
    if (!attribute) return std::nullopt;
    // SQLite orders NULL first, as memory orders absent.
    order.push_back(columnOf(*attribute) + (sort.ascending ? " ASC" : " DESC"));
  }
  // The primary key settles ties, so the order is total and the limit and offset cut it at a
  // definite row.
  order.emplace_back(kPrimaryKeyColumn);
  selection.order = joined(order, ", ");
  selection.limit = request.fetchLimit;
  selection.offset = request.fetchOffset;
  return selection;
}

}  // namespace platform::objectstore
