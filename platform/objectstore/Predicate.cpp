/*
 * Builds conditions on an object's attributes and tests them in memory. The factory methods set a
 * kind, a key and the values or child predicates that go with it; evaluate then walks that tree,
 * recursing through groups and comparing one attribute at each leaf. It relies on the shape the
 * factories give: a single-operand kind has exactly one value, and a case-insensitive kind has a
 * text that is folded already. SqlSelection reads the same fields to say the condition in SQL, so
 * a change of meaning here must be made there too.
 */
#include "platform/objectstore/Predicate.h"

#include <algorithm>
#include <charconv>

#include "platform/foundation/TextMatching.h"
#include "platform/objectstore/ManagedObject.h"

namespace platform::objectstore {

// The parse must use up the whole text: "42" and "-7" give numbers, while "42x", " 42", "+42", an
// empty text and one beyond 64 bits give none. SqlSelection calls this too, so both sides agree on
// which texts are integers.
std::optional<std::int64_t> Predicate::integerOfText(const std::string& text) {
  std::int64_t number = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

Predicate::Predicate(Kind kind, std::string key, std::vector<Value> values, std::vector<Predicate> children)
    : kind_(kind), key_(std::move(key)), values_(std::move(values)), children_(std::move(children)) {}

Predicate Predicate::equal(std::string key, Value value) {
  return {Kind::equal, std::move(key), {std::move(value)}, {}};
}
Predicate Predicate::notEqual(std::string key, Value value) {
  return {Kind::notEqual, std::move(key), {std::move(value)}, {}};
}
Predicate Predicate::lessThan(std::string key, Value value) {
  return {Kind::lessThan, std::move(key), {std::move(value)}, {}};
}
Predicate Predicate::greaterThan(std::string key, Value value) {
  return {Kind::greaterThan, std::move(key), {std::move(value)}, {}};
}
Predicate Predicate::greaterThanOrEqual(std::string key, Value value) {
  return {Kind::greaterThanOrEqual, std::move(key), {std::move(value)}, {}};
}
Predicate Predicate::in(std::string key, std::vector<Value> values) {
  return {Kind::in, std::move(key), std::move(values), {}};
}
// Folding the sought text once here leaves evaluate only the object's text to fold.
Predicate Predicate::containsIgnoringCase(std::string key, std::string text) {
  return {Kind::containsIgnoringCase, std::move(key), {TextMatching::caseFolded(text)}, {}};
}
Predicate Predicate::equalIgnoringCase(std::string key, std::string text) {
  return {Kind::equalIgnoringCase, std::move(key), {TextMatching::caseFolded(text)}, {}};
}
Predicate Predicate::allOf(std::vector<Predicate> predicates) {
  return {Kind::allOf, {}, {}, std::move(predicates)};
}
Predicate Predicate::anyOf(std::vector<Predicate> predicates) {
  return {Kind::anyOf, {}, {}, std::move(predicates)};
}

bool Predicate::evaluate(const ManagedObject& object) const {
  const auto matches = [&object](const Predicate& child) { return child.evaluate(object); };
  // Groups are settled before the attribute is read, as they have no key. An empty allOf is true
  // and an empty anyOf false.
  switch (kind_) {
    case Kind::allOf:
      return std::all_of(children_.begin(), children_.end(), matches);
    case Kind::anyOf:
      return std::any_of(children_.begin(), children_.end(), matches);
    default:
      break;
  }
  const auto value = object.value(key_);
  switch (kind_) {
    case Kind::equal: {
      const auto* text = std::get_if<std::string>(&values_.front());
      const auto* number = std::get_if<std::int64_t>(&value);
      // An absent number never equals a present one, so text that is no integer fails to match;
      // "007" matches 7.
      if (text && number) return integerOfText(*text) == *number;
      return valuesEqual(value, values_.front());
    }
    case Kind::notEqual:
      return !valuesEqual(value, values_.front());
    case Kind::lessThan:
      return valueLess(value, values_.front());
    case Kind::greaterThan:
      return valueLess(values_.front(), value);
    case Kind::greaterThanOrEqual:
      return !valueLess(value, values_.front());
    case Kind::in:
      return std::any_of(values_.begin(), values_.end(),
                         [&value](const Value& candidate) { return valuesEqual(value, candidate); });
    case Kind::containsIgnoringCase: {
      const auto* text = std::get_if<std::string>(&value);
      return text && TextMatching::caseFolded(*text).find(std::get<std::string>(values_.front())) !=
                         std::string::npos;
    }
    case Kind::equalIgnoringCase: {
      const auto* text = std::get_if<std::string>(&value);
      return text && TextMatching::caseFolded(*text) == std::get<std::string>(values_.front());
    }
    default:
      return false;
  }
}

}  // namespace platform::objectstore
