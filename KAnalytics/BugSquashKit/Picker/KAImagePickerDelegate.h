#pragma once

#include <memory>

#include "KAnalytics/BugSquashKit/Picker/KAImageRecord.h"

namespace kanalytics {

// Where the picker hands its result: the ticked photos, or none (closed after opening empty).
class KAImagePickerDelegate {
 public:
  virtual ~KAImagePickerDelegate() = default;
  virtual void pickImages(std::shared_ptr<KAImageList> /*images*/) {}
  // As pickImages, asking the form to open its attachment editor.
  virtual void editImages(std::shared_ptr<KAImageList> /*images*/) {}
};

}  // namespace kanalytics
