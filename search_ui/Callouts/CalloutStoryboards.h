#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Storyboard.h"

namespace searchkit {

// The kit's callout storyboards, each named "SearchKit_" and the class whose scene it holds. A
// storyboard is registered the first time it is asked for, unless one of that name is known.
class CalloutStoryboards {
 public:
  static std::string storyboardName(const std::string& className) { return "SearchKit_" + className; }
  static std::optional<platform::ui::Storyboard> named(const std::string& className);
  // The storyboard `name` whose one scene, also its initial one, is `identifier`; registered the
  // first time it is asked for, unless one of that name is known.
  static std::optional<platform::ui::Storyboard> oneScene(
      const std::string& name, const std::string& identifier,
      const platform::ui::Storyboard::SceneFactory& factory);

  // The storyboard's initial scene, or the scene `identifier`, accepted only as a `Shared`.
  template <class Shared>
  static std::shared_ptr<Shared> sharedScene(const std::string& className,
                                             const std::string& identifier = {}) {
    const auto storyboard = named(className);
    if (!storyboard) return nullptr;
    return std::dynamic_pointer_cast<Shared>(identifier.empty()
                                                 ? storyboard->instantiateInitialViewController()
                                                 : storyboard->instantiateViewController(identifier));
  }

  // A `Concrete` screen running the layout of the shared class's scene (its views and outlets come
  // from the shared class), with its own fields in their starting state; none without that scene.
  template <class Shared, class Concrete>
  static std::shared_ptr<Concrete> takeOver(const std::string& className,
                                            const std::string& identifier = {}) {
    if (!sharedScene<Shared>(className, identifier)) return nullptr;
    return std::make_shared<Concrete>();
  }
};

}  // namespace searchkit
