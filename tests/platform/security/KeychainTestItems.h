/*
 * Builds generic password items and queries and reads search results back as a plain map, so that
 * tests can compare whole keychain contents in one expectation. The group lists model two callers:
 * the app holds both groups, the extension the shared one alone. Queries from allPasswords() are
 * often narrowed by the caller before use.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/security/Keychain.h"

// Items and readings shared by the keychain tests.
namespace keychaintest {

inline const std::string kAppGroup = "TEAM.group.kelo.inhouse.keyvant";
inline const std::string kSharedGroup = "TEAM.group.kelo.inhouse.keyvantextn";
// Order matters: an item added without a group goes to the first one listed, here the app's own.
inline const std::vector<std::string> kAppGroups = {kAppGroup, kSharedGroup};
inline const std::vector<std::string> kExtensionGroups = {kSharedGroup};

inline platform::security::KeychainItem password(const std::string& service, const std::string& account,
                                                 const std::string& value,
                                                 std::optional<std::string> group = std::nullopt) {
  platform::security::KeychainItem item;
  item.itemClass = platform::security::ItemClass::genericPassword;
  item.service = service;
  item.account = account;
  item.valueData = platform::dataFromString(value);
  // Left empty, the group is chosen by the keychain that adds the item.
  item.accessGroup = std::move(group);
  return item;
}

inline platform::security::KeychainQuery allPasswords(
    const std::optional<std::string>& group = std::nullopt) {
  platform::security::KeychainQuery query;
  query.itemClass = platform::security::ItemClass::genericPassword;
  query.accessGroup = group;
  query.matchLimit = platform::security::MatchLimit::all;
  query.returnAttributes = true;
  query.returnData = true;
  return query;
}

// Account to value of every generic password `query` finds; empty when none.
inline std::map<std::string, std::string> passwordsFound(
    const platform::security::Keychain& keychain,
    const platform::security::KeychainQuery& query = allPasswords()) {
  std::vector<platform::security::KeychainItem> found;
  const auto status = keychain.copyMatching(query, &found);
  // Any other status fails the test but does not stop it; the map is still returned.
  EXPECT_TRUE(status == platform::security::errSecSuccess || status == platform::security::errSecItemNotFound)
      << status;
  // Keyed by account alone, so equal accounts under different services or groups collapse and the
  // later one found wins. An item without an account appears as "?".
  std::map<std::string, std::string> byAccount;
  for (const auto& item : found)
    byAccount[item.account.value_or("?")] =
        platform::stringFromData(item.valueData.value_or(platform::Data()));
  return byAccount;
}

}  // namespace keychaintest
