#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class ImageView;
}

namespace keyvant {

// The pictures of the launcher's apps, loaded into their views as they arrive.
class LauncherImages {
 public:
  // Sets the image only when one arrives.
  static void load(const std::string& url, const std::shared_ptr<platform::ui::ImageView>& into);
  // Sets the image, or hides the view when none arrives.
  static void loadOrHide(const std::string& url, const std::shared_ptr<platform::ui::ImageView>& into);
};

}  // namespace keyvant
