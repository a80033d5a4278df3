/*
 * Holds three sorted tables behind one shared instance: scene factories, initial scenes and segue
 * destinations. Registering a key again replaces its entry, and names are not checked against the
 * other tables, so registration order is free. Single lookups return copies, or nullopt for an
 * unknown key.
 */
#include "platform/ui/StoryboardRegistry.h"

namespace platform::ui {

StoryboardRegistry& StoryboardRegistry::shared() {
  static StoryboardRegistry registry;
  return registry;
}

void StoryboardRegistry::registerScene(const std::string& storyboard, const std::string& identifier,
                                       Storyboard::SceneFactory factory) {
  scenes_.insert_or_assign({storyboard, identifier}, std::move(factory));
}

void StoryboardRegistry::setInitialScene(const std::string& storyboard, const std::string& identifier) {
  initialScenes_.insert_or_assign(storyboard, identifier);
}

void StoryboardRegistry::registerSegue(const std::string& storyboard, const std::string& sourceScene,
                                       const std::string& segue, const std::string& destinationScene) {
  segues_.insert_or_assign({storyboard, sourceScene, segue}, destinationScene);
}

bool StoryboardRegistry::hasStoryboard(const std::string& storyboard) const {
  // Keys sort by storyboard first, so a storyboard's scenes are adjacent and one probe is enough.
  // With scenes only in A and C, asking for B lands on a C key and answers false. An initial scene
  // or segue alone does not count.
  auto first = scenes_.lower_bound({storyboard, ""});
  return first != scenes_.end() && first->first.first == storyboard;
}

std::vector<std::pair<std::string, std::string>> StoryboardRegistry::scenes() const {
  std::vector<std::pair<std::string, std::string>> all;
  for (const auto& [scene, factory] : scenes_) all.push_back(scene);
  return all;
}

std::optional<Storyboard::SceneFactory> StoryboardRegistry::sceneFactory(
    const std::string& storyboard, const std::string& identifier) const {
  auto found = scenes_.find({storyboard, identifier});
  if (found == scenes_.end()) return std::nullopt;
  // A copy, so a factory that registers scenes while it runs does not replace itself mid-call.
  return found->second;
}

std::optional<std::string> StoryboardRegistry::initialScene(const std::string& storyboard) const {
  auto found = initialScenes_.find(storyboard);
  if (found == initialScenes_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> StoryboardRegistry::segueDestination(const std::string& storyboard,
                                                                const std::string& sourceScene,
                                                                const std::string& segue) const {
  auto found = segues_.find({storyboard, sourceScene, segue});
  if (found == segues_.end()) return std::nullopt;
  return found->second;
}

void StoryboardRegistry::reset() {
  // Storyboard values made earlier keep their name but find no scenes until some are registered
  // again.
  scenes_.clear();
  initialScenes_.clear();
  segues_.clear();
}

}  // namespace platform::ui
