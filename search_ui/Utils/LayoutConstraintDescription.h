#pragma once

#include <string>

namespace platform::ui {
class LayoutConstraint;
}

namespace searchkit {

// "Constraint id: <identifier>, Constant value: <constant>", the constant as the shortest decimal
// text with a fraction (8 gives "8.0").
std::string constraintDescription(const platform::ui::LayoutConstraint& constraint);
// Makes every constraint of the process describe itself so.
void installConstraintDescription();

}  // namespace searchkit
