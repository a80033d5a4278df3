/*
 * Holds the title, images, badge and tag of one tab as plain values. TabBarController passes the
 * bar a shared pointer to the same item, so a changed title or badge can be read through the bar
 * at once. Putting a different item in its place needs updateTabBar().
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class Image;

// What a screen shows in a tab bar.
class TabBarItem {
 public:
  TabBarItem() = default;
  // The badge starts out absent and the tag at 0. Without a selected image, selectedImage() is
  // null and does not fall back to image().
  TabBarItem(std::optional<std::string> title, std::shared_ptr<const Image> image,
             std::shared_ptr<const Image> selectedImage = nullptr)
      : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
  const std::shared_ptr<const Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<const Image> image) { selectedImage_ = std::move(image); }
  const std::optional<std::string>& badgeValue() const { return badgeValue_; }
  void setBadgeValue(std::optional<std::string> value) { badgeValue_ = std::move(value); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 private:
  std::optional<std::string> title_;
  std::shared_ptr<const Image> image_;
  std::shared_ptr<const Image> selectedImage_;
  std::optional<std::string> badgeValue_;
  int tag_ = 0;
};

}  // namespace platform::ui
