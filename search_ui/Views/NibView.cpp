/*
 * Fills a view with the content of its nib and keeps that content at the view's full size, by edge
 * constraints and by setting its frame again on each layout pass.
 */
#include "search_ui/Views/NibView.h"

#include <map>
#include <string>

#include "platform/ui/VisualFormat.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kChildView = "childView";
constexpr const char* kHorizontalPin = "H:|[childView]|";
constexpr const char* kVerticalPin = "V:|[childView]|";

}  // namespace

void NibView::xibSetup() {
  view_.reset();
  setBackgroundColor(ui::Color::clear());
  view_ = loadNib(sharedAs<NibView>());
  view_->setFrame(bounds());
  addSubview(view_);
  // Left on, the autoresizing mask would add constraints of its own that can conflict with the
  // edge pins below.
  view_->setTranslatesAutoresizingMaskIntoConstraints(false);
  const std::map<std::string, std::shared_ptr<ui::View>> views{{kChildView, view_}};
  for (const char* format : {kHorizontalPin, kVerticalPin}) {
    for (const auto& constraint : ui::VisualFormat::constraints(format, views)) addConstraint(constraint);
  }
}

void NibView::layoutSubviews() {
  // There is no content until xibSetup has run.
  if (view_) view_->setFrame(bounds());
}

}  // namespace searchkit
