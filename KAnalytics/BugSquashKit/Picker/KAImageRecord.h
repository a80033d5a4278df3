#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::photos {
struct PhotoAsset;
}
namespace platform::ui {
class Image;
}

namespace kanalytics {

// One photo shared by the picker's grid, its selection and the form's attachment list; each
// holder sees the others' changes.
struct KAImageRecord {
  // 1 when ticked in the picker.
  int selected = 0;
  // The library's photo (the key was spelled so).
  std::shared_ptr<const platform::photos::PhotoAsset> assest;
  // The photo redrawn 1000 points wide, set when the picker hands it back.
  std::shared_ptr<const platform::ui::Image> mainImage;
  std::optional<std::string> filename;
  std::optional<std::string> imageUrl;
  // The form's own keys: the annotated picture and its size in KB.
  std::shared_ptr<const platform::ui::Image> editedImage;
  std::optional<long> imageSize;
  // 1 marks the record for removal with the form's selection bar.
  std::optional<int> pselected;
};

using KAImageList = std::vector<std::shared_ptr<KAImageRecord>>;

}  // namespace kanalytics
