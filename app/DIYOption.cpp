/*
 * Answers what each feature card shows from one table, and ranks the cards by asking the current
 * user's state. The state is read again on each call, so a rank can change between calls; a sort
 * should work from ranks taken once.
 */
#include "app/DIYOption.h"

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/Utils/Localized.h"

namespace keyvant {
namespace {

struct DIYCard {
  const char* titleKey;
  const char* descKey;
  const char* animation;
  const char* action;
  int baseRank;
};

const DIYCard& card(DIYOption option) {
  // Indexed by the enum's number, so the rows must stand in the order of DIYOption; a new option
  // needs its row at the same place.
  static constexpr DIYCard kCards[] = {
      {"DIY_passwordless_title", "DIY_passwordless_desc", "onboarding_passwordless", "Go passwordless", 1},
      {"DIY_tpa_title", "DIY_tpa_desc", "onboarding_tpa", "Add now", 2},
      {"DIY_multiAccount_title", "DIY_multiAccount_desc", "onboarding_sso", "Add account", 4},
      {"DIY_passphrase_title", "DIY_passphrase_desc", "onboarding_sso", "Enable now", 3},
  };
  return kCards[static_cast<int>(option)];
}

// Must stay above every `baseRank`. Features in use all share this rank, so they tie among
// themselves.
constexpr int kDIYRankInUse = 10;

}  // namespace

std::string DIYOptionInfo::title(DIYOption option) { return Localized::string(card(option).titleKey); }

std::string DIYOptionInfo::desc(DIYOption option) { return Localized::string(card(option).descKey); }

const char* DIYOptionInfo::animationName(DIYOption option) { return card(option).animation; }

const char* DIYOptionInfo::actionTitle(DIYOption option) { return card(option).action; }

bool DIYOptionInfo::isExistingFeature(DIYOption option) {
  const auto handler = PVUserHandler::shared();
  const auto user = handler->getCurrentUser();
  if (!user) return false;
  switch (option) {
    case DIYOption::UsePasswordless:
      return user->isPasswordless;
    case DIYOption::UseOTPAuthenticator:
      return user->tpAuthenticatorSecrets && !user->tpAuthenticatorSecrets->empty();
    case DIYOption::UseMultiAccount: {
      const auto saved = handler->getAllSavedUsers();
      // One saved account is not yet several, so the feature counts as used from the second on.
      return saved && saved->size() > 1;
    }
    case DIYOption::UsePassphrase:
      return user->hasPassphrase.value_or(false);
  }
  return false;
}

// Passphrase ranks 3 while unused, ahead of multi-account at 4, and 10 once in use.
int DIYOptionInfo::rank(DIYOption option) { return isExistingFeature(option) ? kDIYRankInUse : card(option).baseRank; }

}  // namespace keyvant
