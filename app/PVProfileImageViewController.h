#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PVBottomSheetDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Image;
class ImageView;
}  // namespace platform::ui

namespace keyvant {

// The account photo full size, the first screen of "PVProfileImageViewController_N": a new picture
// from the camera or the library is uploaded, then shown, stored on the device and handed back.
class PVProfileImageViewController : public platform::ui::ViewController,
                                     public PVBottomSheetDelegate,
                                     public platform::ui::ImagePickerControllerDelegate {
 public:
  using UpdatedCallback = std::function<void(std::shared_ptr<const platform::ui::Image> image)>;

  // Called with the new photo once it is uploaded and stored in the account's photoData.
  UpdatedCallback updatedCallback;
  std::weak_ptr<platform::ui::ImageView> imageView;
  // The photo shown when it opens.
  std::shared_ptr<const platform::ui::Image> image;

  // Presents the screen in its navigation scene over `from`, showing `image`; nothing without the
  // scene.
  static void presentFrom(const std::shared_ptr<platform::ui::ViewController>& from,
                          std::shared_ptr<const platform::ui::Image> image, UpdatedCallback updated);

  void loadView() override;
  void viewDidLoad() override;

  void close();
  // Offers the camera and the library.
  void edit();
  void didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController, int index) override;
  void checkCameraPermissions();
  void imagePickerControllerDidFinishPicking(const std::shared_ptr<platform::ui::ImagePickerController>& picker,
                                             const platform::ui::ImagePickerMediaInfo& info) override;

 private:
  void presentPicker(platform::ui::ImagePickerSourceType source);
  // While the account's photo goes up (from this screen or one closed), the photo is covered and
  // Edit refused; at the end the screen shows the account's photo as it was left.
  void showUploadUnderWay();
  // What the upload of `picture` for the account `kuid` came to: the account keeps it whatever
  // shows (nothing once it left), and only its own screens say it.
  static void uploadFinished(const std::weak_ptr<PVProfileImageViewController>& screen, const std::string& kuid,
                             const std::shared_ptr<const platform::ui::Image>& picture,
                             const std::optional<platform::Error>& error, const UpdatedCallback& updated);
  // The account the screen shows the photo of: the current one when it was presented.
  std::string kuid_;
  // This screen sent the upload, whose answer shows the picture on it.
  bool sentHere_ = false;
};

}  // namespace keyvant
