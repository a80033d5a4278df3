/*
 * Describes layout constraints by identifier and constant, and registers that description for the
 * whole process.
 */
#include "search_ui/Utils/LayoutConstraintDescription.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/ui/LayoutConstraint.h"

namespace searchkit {
namespace {

std::string shortestDecimal(double value) {
  // The shortest text of a double takes at most 24 characters, so 32 are enough.
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
  // A whole number comes without a fraction, so 8 becomes "8.0"; 0.5, 1e+30, inf and nan stay as
  // written.
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string constraintDescription(const platform::ui::LayoutConstraint& constraint) {
  return "Constraint id: " + constraint.identifier() + ", Constant value: " + shortestDecimal(constraint.constant());
}

void installConstraintDescription() { platform::ui::LayoutConstraint::setDescriber(constraintDescription); }

}  // namespace searchkit
