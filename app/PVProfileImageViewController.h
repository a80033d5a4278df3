#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Image;
class ImageView;
}  // namespace platform::ui

namespace keyvant {

// The account photo's viewer and editor, the first screen of "PVProfileImageViewController_N".
// For now it shows the photo it was given; choosing a new one comes with the settings screens.
class PVProfileImageViewController : public platform::ui::ViewController {
 public:
  // The photo shown when it opens.
  std::shared_ptr<const platform::ui::Image> image;
  // Called with the new photo once the user chose one and it is stored in the account's
  // photoData.
  std::function<void(std::shared_ptr<const platform::ui::Image> image)> updatedCallback;

  void loadView() override;
  void viewDidLoad() override;

 private:
  std::weak_ptr<platform::ui::ImageView> imageView_;
};

}  // namespace keyvant
