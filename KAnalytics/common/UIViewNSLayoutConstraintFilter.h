#pragma once

#include <memory>
#include <vector>

namespace platform::ui {
class LayoutConstraint;
class View;
enum class LayoutAttribute;
}  // namespace platform::ui

namespace kanalytics {

// A view's own constraints by their first attribute; those installed on other views are not
// searched.
class UIViewNSLayoutConstraintFilter {
 public:
  static std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> constaintsForAttribute(
      const platform::ui::View& view, platform::ui::LayoutAttribute attribute);
  // The first of them; none when there is none.
  static std::shared_ptr<platform::ui::LayoutConstraint> constraintForAttribute(const platform::ui::View& view,
                                                                                platform::ui::LayoutAttribute attribute);
};

}  // namespace kanalytics
