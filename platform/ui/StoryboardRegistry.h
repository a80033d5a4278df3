#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ui/Storyboard.h"

namespace platform::ui {

// The app's storyboards: scene factories, initial scenes and segues, by storyboard name.
class StoryboardRegistry {
 public:
  static StoryboardRegistry& shared();

  void registerScene(const std::string& storyboard, const std::string& identifier,
                     Storyboard::SceneFactory factory);
  void setInitialScene(const std::string& storyboard, const std::string& identifier);
  // A segue from one scene to another; performing it shows the destination.
  void registerSegue(const std::string& storyboard, const std::string& sourceScene, const std::string& segue,
                     const std::string& destinationScene);

  bool hasStoryboard(const std::string& storyboard) const;
  // Every registered scene as its storyboard and identifier, in order.
  std::vector<std::pair<std::string, std::string>> scenes() const;
  std::optional<Storyboard::SceneFactory> sceneFactory(const std::string& storyboard,
                                                       const std::string& identifier) const;
  std::optional<std::string> initialScene(const std::string& storyboard) const;
  std::optional<std::string> segueDestination(const std::string& storyboard, const std::string& sourceScene,
                                              const std::string& segue) const;

  void reset();

 private:
  std::map<std::pair<std::string, std::string>, Storyboard::SceneFactory> scenes_;
  std::map<std::string, std::string> initialScenes_;
  std::map<std::tuple<std::string, std::string, std::string>, std::string> segues_;
};

}  // namespace platform::ui
