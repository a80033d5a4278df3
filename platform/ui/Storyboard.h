#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class ViewController;

// A named set of scenes, each built in code by a factory the app registers (StoryboardRegistry).
// A screen made from a scene remembers its storyboard and scene identifier.
class Storyboard {
 public:
  // Builds a scene's screen; it may make other scenes of the same storyboard.
  using SceneFactory = std::function<std::shared_ptr<ViewController>(const Storyboard&)>;

  // Absent when no scene of that storyboard is registered.
  static std::optional<Storyboard> named(const std::string& name);

  const std::string& name() const { return name_; }
  // Absent, with a console line, when the storyboard has no such scene.
  std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;
  std::shared_ptr<ViewController> instantiateInitialViewController() const;
  // Absent as well when the scene's screen is not a T.
  template <class T>
  std::shared_ptr<T> instantiate(const std::string& identifier) const {
    return std::dynamic_pointer_cast<T>(instantiateViewController(identifier));
  }

  bool operator==(const Storyboard&) const = default;

 private:
  explicit Storyboard(std::string name) : name_(std::move(name)) {}

  std::string name_;
};

}  // namespace platform::ui
