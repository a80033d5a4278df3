#include "platform/objectstore/ObjectModel.h"

#include <algorithm>

namespace platform::objectstore {
namespace {

std::optional<double> numberOf(const Value& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
  return std::nullopt;
}

}  // namespace

const EntityDescription* ObjectModel::entity(const std::string& name) const {
  const auto found = std::find_if(entities.begin(), entities.end(),
                                  [&name](const EntityDescription& entity) { return entity.name == name; });
  return found == entities.end() ? nullptr : &*found;
}

bool valuesEqual(const Value& left, const Value& right) {
  const auto leftNumber = numberOf(left);
  const auto rightNumber = numberOf(right);
  if (leftNumber && rightNumber) {
    // Integers beyond a double's precision still compare exactly.
    const auto* leftInteger = std::get_if<std::int64_t>(&left);
    const auto* rightInteger = std::get_if<std::int64_t>(&right);
    if (leftInteger && rightInteger) return *leftInteger == *rightInteger;
    return *leftNumber == *rightNumber;
  }
  return left == right;
}

bool valueLess(const Value& left, const Value& right) {
  if (std::holds_alternative<std::monostate>(left)) return !std::holds_alternative<std::monostate>(right);
  if (std::holds_alternative<std::monostate>(right)) return false;
  const auto* leftInteger = std::get_if<std::int64_t>(&left);
  const auto* rightInteger = std::get_if<std::int64_t>(&right);
  if (leftInteger && rightInteger) return *leftInteger < *rightInteger;
  const auto leftNumber = numberOf(left);
  const auto rightNumber = numberOf(right);
  if (leftNumber && rightNumber) return *leftNumber < *rightNumber;
  const auto* leftText = std::get_if<std::string>(&left);
  const auto* rightText = std::get_if<std::string>(&right);
  if (leftText && rightText) return *leftText < *rightText;
  // Numbers before texts.
  return leftNumber.has_value() && rightText != nullptr;
}

}  // namespace platform::objectstore
