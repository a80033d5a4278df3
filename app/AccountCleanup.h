#pragma once

#include <set>
#include <string>
#include <string_view>

namespace keyvant {

// What signing an account out leaves behind on the device: the user defaults, the account's
// keychain items and its place in the account list.
class AccountCleanup {
 public:
  // Every key but those containing "APP_NAME" or "Coach_Home_Add_Account" and those `kept`.
  static void removeUserDefaults(const std::set<std::string>& kept = {});
  // The configuration's items naming the account (the id as a whole), the current-account id and
  // the legacy "KUID" item when it names the account; the push token, the app passcode and the
  // secrets of other services stay. Then the account leaves the list.
  static void deleteItemsForLogoutForUser(const std::string& kuid);
  // Without the last account the app passcode and the secrets of other services go too.
  static void deleteKUIDfromKeychainList(const std::string& kuid);
  static void removePasscodeAndAuthCodes();

  // True when the id stands in the name on its own: "PVUSER_123" names 123, "PVUSER_1234" does not.
  static bool namesAccount(std::string_view accountName, std::string_view kuid);
};

}  // namespace keyvant
