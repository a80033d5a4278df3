#include "app/SignOutHandOver.h"

#include "app/UtilityState.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

constexpr std::string_view kKeyPrefix = "KeyvantSignedOut_";
constexpr const char* kEmailKey = "email";
constexpr const char* kLocationKey = "location";

platform::UserDefaults appGroupSuite() {
  return platform::UserDefaults(UtilityState::currentConfiguration().appGroup());
}

std::string keyOf(const std::string& kuid) { return std::string(kKeyPrefix) + kuid; }

std::optional<std::string> textIn(const platform::PropertyValue& entry, const char* key) {
  const auto* value = entry.valueForKey(key);
  const auto* text = value ? value->stringValue() : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

void SignOutHandOver::leave(const LeavingAccount& account) {
  platform::PropertyValue::Dictionary entry;
  if (account.email) entry[kEmailKey] = *account.email;
  if (account.location) entry[kLocationKey] = *account.location;
  appGroupSuite().set(platform::PropertyValue(std::move(entry)), keyOf(account.kuid));
}

std::vector<LeavingAccount> SignOutHandOver::left() {
  std::vector<LeavingAccount> accounts;
  for (const auto& [key, entry] : appGroupSuite().dictionaryRepresentation()) {
    if (!key.starts_with(kKeyPrefix) || key.size() == kKeyPrefix.size()) continue;
    accounts.push_back({key.substr(kKeyPrefix.size()), textIn(entry, kEmailKey), textIn(entry, kLocationKey)});
  }
  return accounts;
}

void SignOutHandOver::taken(const std::string& kuid) { appGroupSuite().removeObject(keyOf(kuid)); }

void SignOutHandOver::forgetAll() {
  for (const auto& account : left()) taken(account.kuid);
}

}  // namespace keyvant
