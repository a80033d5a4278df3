/*
 * Adds an availability badge, a photo preview and quick actions to the person card it inherits.
 * viewDidLoad asks for the availability once and makes the photo tappable. The answer is checked
 * where it arrives, and just the resulting flag is passed to the main queue, where showInOutStatus
 * styles and fades in the badge. Each early return on the way leaves the badge untouched, so a
 * missing id or a failed request doesn't appear as "Out".
 */
#include "search_ui/Callouts/StaffaCalloutViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/WidgetData/WidgetDataAPI.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_client/WidgetData/WidgetDataRequestParams.h"
#include "search_ui/Callouts/CalloutQuickActions.h"
#include "search_ui/Callouts/ImagePreviewController.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Params = searchclient::WidgetDataRequestParams;

constexpr double kBadgeBorderWidth = 1;
constexpr double kBadgeCornerRadius = 3;
constexpr double kBadgeStartAlpha = 0.1;

}  // namespace

void StaffaCalloutViewController::viewDidLoad() {
  UserDetailsCalloutViewController::viewDidLoad();
  fetchStaffaInOutStatus();
  showRowsTable();
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->setNumberOfTapsRequired(1);
  tap->addTarget(sharedAs<StaffaCalloutViewController>(), &StaffaCalloutViewController::showPeopleImageView);
  peopleImageView->addGestureRecognizer(tap);
  // Image views ignore touches by default, so without this the tap recognizer would not fire.
  peopleImageView->setUserInteractionEnabled(true);
}

void StaffaCalloutViewController::viewWillAppear(bool animated) {
  UserDetailsCalloutViewController::viewWillAppear(animated);
  addRightNavigaitonButton(&StaffaCalloutViewController::moreButtonPressedHandler);
}

void StaffaCalloutViewController::fetchStaffaInOutStatus() {
  // The id comes from the result's key-value pairs, so without a result there is nobody to ask
  // about.
  if (!callOutResult()) return;
  const auto kuid = vauleFor(callOutResult()->keyValuepair, CallOutFields(CallOutFields::kuid).description());
  if (!kuid) return;
  // Only a decimal id can be asked about.
  const auto id = KeloSearchKit::kuidNumber(*kuid);
  if (!id) return;
  Params::StaffaServiceDataRequestParamsBuilder builder;
  builder.setStaffaKUID(*id);
  builder.setServiceName(searchclient::KSClientServiceNameConstants::Staffa);
  builder.setAction(Params::ServiceDataActionName::FetchUserAvailability);
  // The card is held weakly, so it can close while the request is pending. The user is captured
  // now, to be compared with the signed-in one when the answer comes.
  searchclient::KeloSearchClientKit::sharedInstance()->getWidgetDataAPI()->fetchWidgetData(
      builder.build(),
      [weak = std::weak_ptr<StaffaCalloutViewController>(sharedAs<StaffaCalloutViewController>()),
       user = RequestUser::current()](std::shared_ptr<searchclient::WidgetDataResponse> response,
                                      std::optional<searchclient::WidgetDataError> error) {
        // A reply without its service-data part tells nothing either.
        if (error || !response || !response->serviceDataResponse) return;
        // The flag is read out here, so the step on the main queue carries a plain bool and not
        // the whole response.
        const bool available = response->serviceDataResponse->isStaffaUserAvailable;
        performUIUpdatesOnMain([weak, user, available] {
          // Shown to the user it was asked for alone.
          if (const auto self = weak.lock(); self && user.isStillCurrent()) self->showInOutStatus(available);
        });
      });
}

void StaffaCalloutViewController::showInOutStatus(bool available) {
  // The badge and its width constraint may each be absent: without the badge nothing is done,
  // without the constraint the badge keeps its width.
  if (!inOutStatus) return;
  using Staffa = I18NUtil::CalloutVC::Staffa;
  const auto color = colorFromRGB(available ? kAvailableColor : kUnavailableColor);
  inOutStatus->setText(available ? Staffa::StatusIn() : Staffa::StatusOut());
  inOutStatus->setTextColor(color);
  inOutStatus->layer().borderColor = color;
  if (inOutStatusWidth) {
    // Measures the text set just above, so the text has to come first. A text 12 points wide gives
    // a badge of 12 + 18 = 30.
    inOutStatusWidth->setConstant(inOutStatus->font().widthOf(inOutStatus->text().value_or("")) +
                                  kBadgePadding);
    const auto frame = inOutStatus->frame();
    // The frame is set along with the constraint, so the new width holds at once and doesn't wait
    // for the next layout pass; position and height stay as they were.
    inOutStatus->setFrame({frame.origin, {inOutStatusWidth->constant(), frame.height()}});
  }
  inOutStatus->layer().borderWidth = kBadgeBorderWidth;
  inOutStatus->layer().cornerRadius = kBadgeCornerRadius;
  inOutStatus->setBackgroundColor(ui::Color::white());
  // Keeps the white background inside the rounded corners.
  inOutStatus->setClipsToBounds(true);
  inOutStatus->setHidden(false);
  // The fade runs from 0.1 to full opacity, so the badge must be unhidden and at its starting
  // alpha before the animation begins. The animation holds it weakly and does nothing if the badge
  // has gone.
  inOutStatus->setAlpha(kBadgeStartAlpha);
  ui::View::animate(kBadgeFadeSeconds, [badge = std::weak_ptr<ui::View>(inOutStatus)] {
    if (const auto shown = badge.lock()) shown->setAlpha(1);
  });
}

void StaffaCalloutViewController::moreButtonPressedHandler(ui::BarButtonItem& sender) {
  showCalloutQuickActions(searchclient::KSClientServiceNameConstants::Staffa, searchResultTableView,
                          resultCellIndexPath, sender, &serviceDeepLinkHandler);
}

void StaffaCalloutViewController::showPeopleImageView() {
  const auto shown = peopleImageView ? peopleImageView->image() : nullptr;
  // The no-user image stands in until a photo loads: it is no photo to show.
  if (!shown || shown->name() == kNoUserImageName) return;
  // The preview gets its own bitmap, so it doesn't depend on the image view's picture. Scale and
  // orientation are passed on, or the copy could appear at another size or turned.
  const auto copy = ui::Image::copyingBitmap(*shown, shown->scale(), shown->imageOrientation());
  auto preview = std::make_shared<ImagePreviewController>();
  preview->image = copy;
  preview->addImageVIew(copy);
  preview->addbackButton();
  auto navigation = std::make_shared<ui::NavigationController>();
  navigation->setViewControllers({preview}, false);
  const auto window = ui::Application::shared().keyWindow();
  // A controller that is already presenting can't present another, so the preview goes on the
  // topmost one. Without a key window there is nothing to present on and the tap has no effect.
  const auto top = window ? topViewController(window->rootViewController()) : nullptr;
  if (top) top->present(navigation, true);
}

}  // namespace searchkit
