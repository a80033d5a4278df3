/*
 * Passes the outcome of a pick or a cancel to the delegate, which then has to dismiss the picker.
 * With no living delegate the picker dismisses itself.
 */
#include "platform/ui/ImagePickerController.h"

namespace platform::ui {

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(const std::shared_ptr<ImagePickerController>& picker) {
  picker->dismiss(true);
}

void ImagePickerController::pick(std::shared_ptr<const Image> picture, std::shared_ptr<const Image> edited) {
  ImagePickerMediaInfo info;
  info.originalImage = std::move(picture);
  // Without a crop both fields share one image; with editing off, `edited` is ignored and
  // editedImage stays null.
  if (allowsEditing_) info.editedImage = edited ? std::move(edited) : info.originalImage;
  const auto self = sharedAs<ImagePickerController>();
  if (const auto listener = delegate()) {
    listener->imagePickerControllerDidFinishPicking(self, info);
  } else {
    dismiss(true);
  }
}

void ImagePickerController::cancel() {
  const auto self = sharedAs<ImagePickerController>();
  if (const auto listener = delegate()) {
    listener->imagePickerControllerDidCancel(self);
  } else {
    dismiss(true);
  }
}

}  // namespace platform::ui
