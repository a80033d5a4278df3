/*
 * Looks up a view's constraints by layout attribute with a scan of view.constraints(), testing the
 * first attribute alone, so a constraint that names the attribute only on its second side is left
 * out.
 */
#include "KAnalytics/common/UIViewNSLayoutConstraintFilter.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace kanalytics {

std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> UIViewNSLayoutConstraintFilter::constaintsForAttribute(
    const platform::ui::View& view, platform::ui::LayoutAttribute attribute) {
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> found;
  for (const auto& constraint : view.constraints()) {
    if (constraint->firstAttribute() == attribute) found.push_back(constraint);
  }
  return found;
}

std::shared_ptr<platform::ui::LayoutConstraint> UIViewNSLayoutConstraintFilter::constraintForAttribute(
    const platform::ui::View& view, platform::ui::LayoutAttribute attribute) {
  // "First" therefore means first in the order of view.constraints().
  const auto found = constaintsForAttribute(view, attribute);
  return found.empty() ? nullptr : found.front();
}

}  // namespace kanalytics
