#pragma once

namespace keyvant {

// The app's storyboards, "Main" for phones and "PVIPad" for pads, with the same scenes: each
// scene's identifier names the screen it makes. The placeholder is the initial scene.
class AppStoryboards {
 public:
  static void registerScenes();
};

}  // namespace keyvant
