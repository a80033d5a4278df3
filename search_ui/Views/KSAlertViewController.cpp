/*
 * Adapts the platform's alert to the kit's look. addCancelButton keeps the title of its row in
 * cancelText, and each layout pass searches the view tree for a label with that text to take its
 * bold off. On a pad, loading the view also starts watching for device turns, and dismissVC both
 * closes the sheet and ends that watch.
 */
#include "search_ui/Views/KSAlertViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Utils/FontExtensions.h"
#include "search_ui/Utils/StringExtensions.h"

namespace searchkit {

namespace ui = platform::ui;

void KSAlertViewController::viewDidLoad() {
  AlertController::viewDidLoad();
  // Other devices keep the platform's background and get no observer.
  if (ui::Application::shared().traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::pad) return;
  view()->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  // The handler holds the sheet weakly, so the subscription does not keep it alive.
  orientationObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      ui::Application::kDeviceOrientationDidChangeNotification, nullptr,
      [weak = std::weak_ptr(sharedAs<KSAlertViewController>())](const platform::Notification&) {
        if (const auto self = weak.lock()) self->dismissVC();
      });
}

void KSAlertViewController::viewWillLayoutSubviews() {
  AlertController::viewWillLayoutSubviews();
  // Repeated after each base layout, so labels added since the last pass are styled too.
  findCancelLabel(*view());
}

void KSAlertViewController::dismissVC() {
  // A turn of the device may come while something else shows over the sheet: that stays.
  dismissItself(false);
  orientationObservation_.invalidate();
}

void KSAlertViewController::addCancelButton() {
  std::string title = I18NUtil::ResultVC::SettingOptions::Dismiss();
  removeUpperCaseExcepFirstChar(title);
  const auto cancel = ui::AlertAction::make(title, ui::AlertActionStyle::cancel);
  // Must be the very string given to the action, after the case change, because findCancelLabel
  // compares whole texts.
  cancelText = title;
  cancel->setTitleTextColor(ColorConstants::Components::AlertView::dismissButtonColor());
  addAction(cancel);
}

void KSAlertViewController::findCancelLabel(const ui::View& scanView) {
  for (const auto& subview : scanView.subviews()) {
    if (const auto label = std::dynamic_pointer_cast<ui::Label>(subview)) {
      label->setAdjustsFontSizeToFitWidth(false);
      label->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
      if (cancelText && label->text() == cancelText) label->setFont(removeBold(label->font()));
    }
    findCancelLabel(*subview);
  }
}

}  // namespace searchkit
