#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/OriSearchKitDelegate.h"

namespace searchkittest {

// A host adapter signed in as one account, counting how often the framework asks for the user.
class SignedInAdapter final : public searchkit::KOSAuthAdapter {
 public:
  explicit SignedInAdapter(std::string kuid) : kuid_(std::move(kuid)) {}
  searchkit::KOSCurrentUser getCurrentUser() override {
    ++usersAsked;
    return searchkit::KOSCurrentUser(kuid_, kuid_ + "@kelo.test", "User " + kuid_, std::nullopt);
  }
  std::atomic<int> usersAsked = 0;

 private:
  std::string kuid_;
};

// The host delegate, counting what it is told.
class RecordingDelegate final : public searchkit::OriSearchKitDelegate {
 public:
  void oriSearchKitBackButtonPressed() override { ++backPresses; }
  void oriSearchKitPerformScopeEnhancement() override { ++scopeEnhancements; }
  int backPresses = 0;
  int scopeEnhancements = 0;
};

}  // namespace searchkittest
