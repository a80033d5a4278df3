#pragma once

namespace searchkit {

// The host's side of the framework's screens. Called on the main queue.
class OriSearchKitDelegate {
 public:
  virtual ~OriSearchKitDelegate() = default;

  // The user left the search with the back button.
  virtual void oriSearchKitBackButtonPressed() = 0;
  // Services were enabled that the user's authorisation does not cover yet.
  virtual void oriSearchKitPerformScopeEnhancement() = 0;
};

}  // namespace searchkit
