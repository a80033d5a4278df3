/*
 * Loads a nib named after the concrete class, adds its first view as the content and keeps that
 * content at this view's bounds on every layout pass.
 */
#include "app/PVCustomView.h"

#include "platform/ui/Nib.h"

namespace keyvant {

void PVCustomView::xibSetup() {
  // A null result leaves this view without content, which layoutSubviews() allows for.
  contentView = loadViewFromNib();
  if (!contentView) return;
  contentView->setFrame(bounds());
  addSubview(contentView);
}

void PVCustomView::layoutSubviews() {
  View::layoutSubviews();
  // Flexible width and height: the content follows this view's size.
  if (contentView) contentView->setFrame(bounds());
}

std::shared_ptr<platform::ui::View> PVCustomView::loadViewFromNib() {
  const auto nib = platform::ui::Nib::named(className());
  if (!nib) return nullptr;
  const auto views = nib->instantiate(sharedAs<PVCustomView>());
  return views.empty() ? nullptr : views.front();
}

}  // namespace keyvant
