/*
 * Shows an account's profile photo full screen and lets the user replace it from the camera or the
 * photo library. Edit opens a bottom sheet, the sheet's answer leads to a picker, and the picked
 * photo is scaled, shown as uploading and sent. The upload is registered as a running change for
 * the account, which covers the photo and disables Edit while it lasts. The result is handled by
 * uploadFinished, which works from captured values, so it is saved even if this screen has closed
 * by then. The account is fixed when the screen opens, not when the upload ends.
 */
#include "app/PVProfileImageViewController.h"

#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBottomSheetController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/ProfilePhotoSize.h"
#include "app/UIApplicationExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace keyvant {

namespace ui = platform::ui;

void PVProfileImageViewController::presentFrom(const std::shared_ptr<ui::ViewController>& from,
                                               std::shared_ptr<const ui::Image> image, UpdatedCallback updated) {
  // Each step yields null if the one before failed, so a missing presenter, storyboard or wrongly
  // typed screen ends in the single check below and nothing is presented.
  const auto board = from ? from->storyboard() : std::nullopt;
  const auto stack = board ? std::dynamic_pointer_cast<ui::NavigationController>(
                                 board->instantiateViewController("PVProfileImageViewController_N"))
                           : nullptr;
  // The emptiness test must come first, because front() on an empty vector is undefined.
  const auto screen = stack && !stack->viewControllers().empty()
                          ? std::dynamic_pointer_cast<PVProfileImageViewController>(stack->viewControllers().front())
                          : nullptr;
  if (!screen) return;
  // The fields are filled before presenting, because viewDidLoad shows the image and looks up
  // uploads by kuid_.
  screen->image = std::move(image);
  screen->updatedCallback = std::move(updated);
  // Remembered now, so the upload stays tied to this account if the user switches to another while
  // the screen is open.
  screen->kuid_ = ChangesUnderWay::currentKuid();
  from->present(stack, true);
}

void PVProfileImageViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::black());
  auto photo = std::make_shared<ui::ImageView>(root->bounds());
  photo->setContentMode(ui::ContentMode::scaleAspectFit);
  root->addSubview(photo);
  setView(root);
  imageView = photo;
  registerOutlet("imageView", photo);
  const auto self = sharedAs<PVProfileImageViewController>();
  auto close = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::close);
  close->setTarget(self, &PVProfileImageViewController::close);
  auto edit = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::edit);
  edit->setTarget(self, &PVProfileImageViewController::edit);
  navigationItem().setLeftBarButtonItem(close);
  navigationItem().setRightBarButtonItem(edit);
}

void PVProfileImageViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  KAnalytics::trackEvent(KAEventType::SETTINGS_EDIT_PROFILE_PIC);
  if (const auto photo = imageView.lock()) photo->setImage(image);
  // An upload for this account may already be running when the screen opens, so the overlay and
  // the Edit button are set from the start.
  showUploadUnderWay();
}

// Called at load and again right after an upload begins. It covers the photo if a change is
// running for this account and sets the Edit button to match.
void PVProfileImageViewController::showUploadUnderWay() {
  const auto& items = navigationItem().rightBarButtonItems();
  const auto edit = items.empty() ? nullptr : items.front();
  // The photo fills the screen: the overlay over the screen's view covers all of it, and shows.
  const bool uploading = PVUIUtil::shared()->changesUnderWay().coverWhileRunning(
      ChangesUnderWay::profilePhoto(kuid_), view(),
      [weak = std::weak_ptr(sharedAs<PVProfileImageViewController>()), weakEdit = std::weak_ptr(edit)] {
        // Edit is enabled before the checks below, so this happens whichever screen started the
        // upload.
        if (const auto item = weakEdit.lock()) item->setEnabled(true);
        const auto screen = weak.lock();
        // If this screen sent the photo, uploadFinished already puts the new picture in place.
        // Otherwise the photo saved with the account is loaded below.
        if (!screen || screen->sentHere_) return;
        const auto user = PVUserHandler::shared()->getUser(screen->kuid_);
        const auto photo = screen->imageView.lock();
        if (photo && user && user->photoData) photo->setImage(ui::Image::fromData(*user->photoData));
      });
  if (edit) edit->setEnabled(!uploading);
}

void PVProfileImageViewController::close() { dismiss(true); }

// The order of the two choices defines the index that didSelectOptions receives: 0 takes a photo,
// 1 opens the library.
void PVProfileImageViewController::edit() {
  const auto self = sharedAs<PVProfileImageViewController>();
  UIViewControllerExtension::showBottomSheet(
      self, Localized::string("EditProfile_image"), self,
      {Localized::string("EditProfile_image_takePhoto"), Localized::string("EditProfile_image_choose")}, std::nullopt,
      {}, std::nullopt, std::nullopt);
}

void PVProfileImageViewController::didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController,
                                                     int index) {
  // Holds the screen weakly and runs after the sheet has gone, so the picker is not presented
  // while the sheet is still closing. An index other than 0 or 1 does nothing.
  const auto chosen = [weak = std::weak_ptr(sharedAs<PVProfileImageViewController>()), index] {
    const auto self = weak.lock();
    if (!self) return;
    if (index == 0) self->checkCameraPermissions();
    if (index == 1) {
      platform::DispatchQueue::main()->async([weak] {
        if (const auto screen = weak.lock()) screen->presentPicker(ui::ImagePickerSourceType::photoLibrary);
      });
    }
  };
  if (viewController) {
    viewController->dismiss(true, chosen);
  } else {
    // With no sheet to wait for, the choice is acted on at once.
    chosen();
  }
}

void PVProfileImageViewController::checkCameraPermissions() {
  using platform::camera::AuthorizationStatus;
  const auto weak = std::weak_ptr(sharedAs<PVProfileImageViewController>());
  switch (platform::camera::CaptureDevice::authorizationStatus(platform::camera::MediaType::video)) {
    case AuthorizationStatus::notDetermined:
      platform::camera::CaptureDevice::requestAccess(platform::camera::MediaType::video, [weak](bool granted) {
        if (!granted) return;
        // Presenting is UI work, so it is moved to the main queue, and the screen is looked up
        // again there because it may have closed while the user was answering.
        platform::DispatchQueue::main()->async([weak] {
          if (const auto screen = weak.lock()) screen->presentPicker(ui::ImagePickerSourceType::camera);
        });
      });
      return;
    // Access is blocked by a restriction on the device, so the request ends here without a
    // message.
    case AuthorizationStatus::restricted:
      return;
    // The system will not ask again after a refusal, so the pop-up offers the way to the app's
    // settings. Its cancel button has no callback and just closes it.
    case AuthorizationStatus::denied:
      UIViewControllerExtension::showPopUpAlert(
          sharedAs<ui::ViewController>(), std::string("Permissions needed"),
          "Please allow camera access in the settings app.", ui::Image::named("scanqr_failled"),
          Localized::string("PV_MFA_verify_alert_settings"), Localized::string("Common_cancel"),
          [weak] {
            platform::DispatchQueue::main()->async([weak] {
              if (const auto screen = weak.lock()) UIViewControllerExtension::openAppSettings(screen);
            });
          },
          {});
      return;
    case AuthorizationStatus::authorized:
      presentPicker(ui::ImagePickerSourceType::camera);
      return;
  }
}

void PVProfileImageViewController::presentPicker(ui::ImagePickerSourceType source) {
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setSourceType(source);
  // Editing is switched on because the delegate method reads the edited image from the result.
  picker->setAllowsEditing(true);
  picker->setDelegate(sharedAs<PVProfileImageViewController>());
  present(picker, true);
}

void PVProfileImageViewController::imagePickerControllerDidFinishPicking(
    const std::shared_ptr<ui::ImagePickerController>& picker, const ui::ImagePickerMediaInfo& info) {
  // Sent, shown and kept no larger than a screen shows it.
  if (const auto picture = ProfilePhotoSize::fittedToScreen(info.editedImage)) {
    // The overlay over the photo shows the upload runs; a photo of the account's already going up
    // is not sent again.
    if (auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::profilePhoto(kuid_), nullptr)) {
      // Set before the overlay goes up, so its callback can tell that the upload came from here.
      sentHere_ = true;
      // Has to follow begin, since it looks for a running change under the same key.
      showUploadUnderWay();
      // The callback holds the screen weakly but owns the picture, the change and the update
      // callback, so closing the screen neither loses the result nor leaves the change open.
      PVUtil::shared()->uploadImageOfUser(
          *change, picture,
          [weak = std::weak_ptr(sharedAs<PVProfileImageViewController>()), picture, change,
           updated = updatedCallback](std::optional<platform::Error> error, const std::string& kuid) {
            // The photo is stored before the change ends, so a screen that reacts to the end finds
            // the new one in the account.
            uploadFinished(weak, kuid, picture, error, updated);
            change->end();
          });
    }
  }
  // The picker closes in every case, whether or not a photo was sent, and does not wait for the
  // upload.
  picker->dismiss(true);
}

void PVProfileImageViewController::uploadFinished(const std::weak_ptr<PVProfileImageViewController>& screen,
                                                  const std::string& kuid,
                                                  const std::shared_ptr<const ui::Image>& picture,
                                                  const std::optional<platform::Error>& error,
                                                  const UpdatedCallback& updated) {
  // The user may have switched accounts during the upload. The photo is then still saved for its
  // own account, but neither the picture nor an error is shown.
  const bool shown = PVUserHandler::isCurrentKUID(kuid);
  const auto self = screen.lock();
  if (error) {
    // Said over the account's screens, the photo screen's or, once it closed, the one under it.
    const auto window = ui::Application::shared().keyWindow();
    // A screen that still exists but is no longer in a window cannot present anything, so the
    // topmost controller takes over.
    const auto over = self && self->view()->window()
                          ? std::static_pointer_cast<ui::ViewController>(self)
                          : UIApplicationExtension::topViewController(window ? window->rootViewController() : nullptr);
    if (shown && over) UIViewControllerExtension::showFailure(over, *error);
    // After a failure the account keeps its previous photo, and the update callback is not run.
    return;
  }
  const auto jpeg = ui::jpegData(*picture, 1.0);
  // Read again now: another screen may have saved the account since the upload began.
  if (const auto user = PVUserHandler::shared()->getUser(kuid)) {
    // The same JPEG bytes go into the account and to the user handler, so both hold the same
    // photo.
    user->photoData = jpeg;
    user->save();
    PVUserHandler::shared()->updateUserDetails(kuid, jpeg);
  }
  if (!shown) return;
  if (const auto photo = self ? self->imageView.lock() : nullptr) photo->setImage(picture);
  // Runs even when the photo screen has closed, because the callback was copied when the upload
  // began.
  if (updated) updated(picture);
}

}  // namespace keyvant
