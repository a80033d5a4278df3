#include "app/PVProfileImageViewController.h"

#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBottomSheetController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/ProfilePhotoSize.h"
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

namespace keyvant {

namespace ui = platform::ui;

void PVProfileImageViewController::presentFrom(const std::shared_ptr<ui::ViewController>& from,
                                               std::shared_ptr<const ui::Image> image, UpdatedCallback updated) {
  const auto board = from ? from->storyboard() : std::nullopt;
  const auto stack = board ? std::dynamic_pointer_cast<ui::NavigationController>(
                                 board->instantiateViewController("PVProfileImageViewController_N"))
                           : nullptr;
  const auto screen = stack && !stack->viewControllers().empty()
                          ? std::dynamic_pointer_cast<PVProfileImageViewController>(stack->viewControllers().front())
                          : nullptr;
  if (!screen) return;
  screen->image = std::move(image);
  screen->updatedCallback = std::move(updated);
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
}

void PVProfileImageViewController::close() { dismiss(true); }

void PVProfileImageViewController::edit() {
  const auto self = sharedAs<PVProfileImageViewController>();
  UIViewControllerExtension::showBottomSheet(
      self, Localized::string("EditProfile_image"), self,
      {Localized::string("EditProfile_image_takePhoto"), Localized::string("EditProfile_image_choose")}, std::nullopt,
      {}, std::nullopt, std::nullopt);
}

void PVProfileImageViewController::didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController,
                                                     int index) {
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
        platform::DispatchQueue::main()->async([weak] {
          if (const auto screen = weak.lock()) screen->presentPicker(ui::ImagePickerSourceType::camera);
        });
      });
      return;
    case AuthorizationStatus::restricted:
      return;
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
  picker->setAllowsEditing(true);
  picker->setDelegate(sharedAs<PVProfileImageViewController>());
  present(picker, true);
}

void PVProfileImageViewController::imagePickerControllerDidFinishPicking(
    const std::shared_ptr<ui::ImagePickerController>& picker, const ui::ImagePickerMediaInfo& info) {
  // Sent, shown and kept no larger than a screen shows it.
  if (const auto picture = ProfilePhotoSize::fittedToScreen(info.editedImage)) {
    const auto overlay = PVUIUtil::shared()->showLoadingScreen(imageView.lock());
    // The upload keeps the screen alive: a screen closed meanwhile still stores the photo.
    PVUtil::shared()->uploadImageOfUser(
        picture, [self = sharedAs<PVProfileImageViewController>(), picture, overlay](std::optional<platform::Error> error) {
          PVUIUtil::shared()->removeLoadingScreen(overlay);
          platform::DispatchQueue::main()->async(
              [self, picture, error = std::move(error)] { self->uploadFinished(picture, error); });
        });
  }
  picker->dismiss(true);
}

void PVProfileImageViewController::uploadFinished(const std::shared_ptr<const ui::Image>& picture,
                                                  const std::optional<platform::Error>& error) {
  if (error) {
    UIViewControllerExtension::showFailure(sharedAs<ui::ViewController>(), *error);
    return;
  }
  if (const auto photo = imageView.lock()) photo->setImage(picture);
  const auto jpeg = ui::jpegData(*picture, 1.0);
  // Read again now: another screen may have saved the account since the upload began.
  if (const auto current = PVUserHandler::shared()->getCurrentUser()) {
    current->photoData = jpeg;
    current->save();
  }
  PVUserHandler::shared()->updateCurrentUserDetails(jpeg);
  if (updatedCallback) updatedCallback(picture);
}

}  // namespace keyvant
