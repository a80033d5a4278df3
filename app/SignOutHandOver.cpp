#include "app/SignOutHandOver.h"

#include <algorithm>

#include "app/MultiUserUtil/AccountSignIn.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/UtilityState.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

constexpr std::string_view kKeyPrefix = "KeyvantSignedOut_";
constexpr const char* kEmailKey = "email";
constexpr const char* kLocationKey = "location";
constexpr const char* kCauseKey = "cause";
constexpr const char* kPhoneRemoved = "phoneRemoved";

platform::UserDefaults appGroupSuite() {
  return platform::UserDefaults(UtilityState::currentConfiguration().appGroup());
}

std::string keyOf(const std::string& kuid) { return std::string(kKeyPrefix) + kuid; }

std::optional<std::string> textIn(const platform::PropertyValue& entry, const char* key) {
  const auto* value = entry.valueForKey(key);
  const auto* text = value ? value->stringValue() : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Drops keys that count for nothing, at most so many.
void dropKeys(platform::UserDefaults& suite, const std::vector<std::string>& keys) {
  const auto count = std::min(keys.size(), SignOutHandOver::kMostDroppedAtOnce);
  for (std::size_t index = 0; index < count; ++index) suite.removeObject(keys[index]);
}

}  // namespace

void SignOutHandOver::leave(const LeavingAccount& account) {
  platform::PropertyValue::Dictionary entry;
  if (account.email) entry[kEmailKey] = *account.email;
  if (account.location) entry[kLocationKey] = *account.location;
  if (account.cause == SignOutCause::phoneRemoved) entry[kCauseKey] = std::string(kPhoneRemoved);
  appGroupSuite().set(platform::PropertyValue(std::move(entry)), keyOf(account.kuid));
}

std::vector<LeavingAccount> SignOutHandOver::left() {
  // A list that cannot be read now says nothing of what the keys name: they wait.
  const auto listed = PVUserHandler::signedInKUIDs();
  if (!listed) return {};
  auto suite = appGroupSuite();
  std::vector<LeavingAccount> accounts;
  std::vector<std::string> countForNothing;
  for (const auto& [key, entry] : suite.dictionaryRepresentation()) {
    if (!isHandOverKey(key)) continue;
    // A key for an account whose sign-in stands (signed in again since, or never signed out) is
    // no sign-out to finish.
    auto account = entryFor(key, entry, *listed);
    if (account && !AccountSignIn::of(account->kuid)) {
      accounts.push_back(std::move(*account));
    } else {
      countForNothing.push_back(key);
    }
  }
  dropKeys(suite, countForNothing);
  return accounts;
}

void SignOutHandOver::taken(const std::string& kuid) { appGroupSuite().removeObject(keyOf(kuid)); }

void SignOutHandOver::forgetAll() {
  auto suite = appGroupSuite();
  std::vector<std::string> keys;
  for (const auto& [key, entry] : suite.dictionaryRepresentation()) {
    if (isHandOverKey(key)) keys.push_back(key);
  }
  dropKeys(suite, keys);
}

bool SignOutHandOver::isHandOverKey(std::string_view key) { return key.starts_with(kKeyPrefix); }

std::optional<LeavingAccount> SignOutHandOver::entryFor(std::string_view key, const platform::PropertyValue& entry,
                                                        const std::vector<std::string>& listed) {
  if (!isHandOverKey(key)) return std::nullopt;
  // The whole of the rest is the id, compared as it stands: never a part of one, nor a path to one.
  const std::string kuid(key.substr(kKeyPrefix.size()));
  if (std::find(listed.begin(), listed.end(), kuid) == listed.end()) return std::nullopt;
  const auto cause =
      textIn(entry, kCauseKey) == kPhoneRemoved ? SignOutCause::phoneRemoved : SignOutCause::sessionEnded;
  return LeavingAccount{kuid, textIn(entry, kEmailKey), textIn(entry, kLocationKey), cause};
}

}  // namespace keyvant
