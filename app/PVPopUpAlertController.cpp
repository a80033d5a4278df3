/*
 * Loads the pop-up card from its nib, fills it from the optional fields and runs a callback once
 * the card has closed. The fields must be set before the view loads, because viewDidLoad reads
 * them once to set texts, hide the second button and collapse the space of an absent title or
 * image. Rounding and shadow wait for the appearance callbacks, as they depend on the card's final
 * size.
 */
#include "app/PVPopUpAlertController.h"

#include <utility>
#include <vector>

#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"

namespace keyvant {
namespace {

// The card's corner radius is a tenth of its width.
constexpr double kCornerRadiusPerWidth = 0.1;

// Marking the view first makes layoutIfNeeded run a pass even if nothing else had asked for one.
void layOutNow(platform::ui::View& view) {
  view.setNeedsLayout();
  view.layoutIfNeeded();
}

}  // namespace

void PVPopUpAlertController::loadView() {
  const auto nib = platform::ui::Nib::named(kNibName);
  const auto views = nib ? nib->instantiate(sharedAs<PVPopUpAlertController>())
                         : std::vector<std::shared_ptr<platform::ui::View>>{};
  // Without a nib the base class supplies a plain view and the outlets stay empty, which is why
  // each later use locks and checks them.
  if (views.empty()) return ViewController::loadView();
  setView(views.front());
}

void PVPopUpAlertController::viewDidLoad() {
  ViewController::viewDidLoad();
  layOutNow(*view());
  if (const auto button = button1.lock()) {
    button->setTitle(primaryActionTitle.value_or(Localized::string("Common_ok")));
  }
  if (const auto button = button2.lock()) {
    button->setTitle(secondaryActionTitle);
    // A hidden button is left out of the row by the backdrop's layout, so the primary one gets the
    // full width.
    button->setHidden(!secondaryActionTitle);
  }
  if (const auto label = labelSubtitle.lock(); label && subTitleString) label->setText(subTitleString);
  if (titleString) {
    if (const auto label = labelTitle.lock()) label->setText(titleString);
  } else if (const auto constraint = titleLabelHeightConstraint.lock()) {
    // Zero height removes the title row, and the message moves up into its place.
    constraint->setConstant(0);
  }
  if (image) {
    if (const auto icon = imageIcon.lock()) icon->setImage(image);
  } else if (const auto constraint = imageWidthConstraint.lock()) {
    constraint->setConstant(0);
  }
  // The second pass turns the changed constants and the hidden button into frames.
  layOutNow(*view());
}

void PVPopUpAlertController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // After the current layout pass, when the card has its final width.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(sharedAs<PVPopUpAlertController>())] {
    if (const auto self = weak.lock()) self->roundCard();
  });
}

void PVPopUpAlertController::viewDidAppear(bool animated) {
  ViewController::viewDidAppear(animated);
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(viewPopup)] {
    if (const auto card = weak.lock()) UIViewExtension::dropShadow(*card);
  });
}

void PVPopUpAlertController::roundCard() {
  const auto card = viewPopup.lock();
  if (!card) return;
  // A card 315 wide gets a radius of 31.5.
  const double radius = kCornerRadiusPerWidth * card->bounds().width();
  // The top-left corner stays square, as on every card of the app.
  UIViewExtension::roundCorners(
      *card, RectCorner::topRight | RectCorner::bottomLeft | RectCorner::bottomRight, radius);
  // The buttons touch the card's lower edge, so they take the same radius at the corners they
  // share with it.
  if (const auto button = button2.lock())
    UIViewExtension::roundCorners(*button, RectCorner::bottomLeft, radius);
  if (const auto button = button1.lock()) {
    // A single button spans the bottom edge.
    const unsigned corners =
        secondaryActionTitle ? RectCorner::bottomRight : RectCorner::bottomLeft | RectCorner::bottomRight;
    UIViewExtension::roundCorners(*button, corners, radius);
  }
  UIViewExtension::dropShadow(*card);
}

void PVPopUpAlertController::primaryAction(platform::ui::Control&) { dismissThenRun(primaryActionBlock); }

void PVPopUpAlertController::secondaryAction(platform::ui::Control&) { dismissThenRun(secondaryActionBlock); }

void PVPopUpAlertController::dismissThenRun(Action action) {
  // The completion owns its own copy of the callback, so it does not depend on this controller
  // still existing when the dismissal ends. An empty callback just closes the card.
  dismiss(false, [action = std::move(action)] {
    if (action) action();
  });
}

}  // namespace keyvant
