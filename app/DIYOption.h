#pragma once

#include <string>

namespace keyvant {

// The four feature cards.
enum class DIYOption : int { UsePasswordless = 0, UseOTPAuthenticator = 1, UseMultiAccount = 2, UsePassphrase = 3 };

// What each card shows and whether its feature is already in use by the current account.
class DIYOptionInfo {
 public:
  static std::string title(DIYOption option);
  static std::string desc(DIYOption option);
  static const char* animationName(DIYOption option);
  // A fixed text, not a localisation key.
  static const char* actionTitle(DIYOption option);
  // False without a current account.
  static bool isExistingFeature(DIYOption option);
  // The card's place in the order: features in use go last.
  static int rank(DIYOption option);
};

}  // namespace keyvant
