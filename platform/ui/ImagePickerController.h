#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class Image;
class ImagePickerController;

enum class ImagePickerSourceType { photoLibrary, camera };

// What the user picked: the picture as taken or chosen and, when editing was allowed, the part of
// it the user cropped.
struct ImagePickerMediaInfo {
  std::shared_ptr<const Image> originalImage;
  std::shared_ptr<const Image> editedImage;
};

class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;

  virtual void imagePickerControllerDidFinishPicking(const std::shared_ptr<ImagePickerController>& picker,
                                                     const ImagePickerMediaInfo& info) = 0;
  // Without an answer here the picker dismisses itself.
  virtual void imagePickerControllerDidCancel(const std::shared_ptr<ImagePickerController>& picker);
};

// The system's picture picker: the camera or the photo library. The person (a test, the device
// shell) hands it a picture or cancels; the delegate hears it and dismisses the picker.
class ImagePickerController : public ViewController {
 public:
  ImagePickerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerSourceType sourceType) { sourceType_ = sourceType; }
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
  std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // The person picks `picture`; with editing allowed the crop is the whole picture unless
  // `edited` says otherwise.
  void pick(std::shared_ptr<const Image> picture, std::shared_ptr<const Image> edited = nullptr);
  void cancel();

 private:
  ImagePickerSourceType sourceType_ = ImagePickerSourceType::photoLibrary;
  bool allowsEditing_ = false;
  std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace platform::ui
