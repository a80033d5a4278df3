#pragma once

#include <set>
#include <string>
#include <string_view>

namespace keyvant {

// How far a sign-out reaches past the account's own items.
struct SignOutReach {
  // The current-account id goes whichever account leaves (a sign-out the person chose ends on the
  // account chooser), or only with the current account (a session found dead leaves the other
  // accounts as they were).
  bool currentIdWithAnyAccount = true;
  // The account leaves the account list, and the last one takes the app passcode and the phone's
  // codes along. A build that cannot tell the person leaves both to the app: an account still listed
  // whose session ended is one whose sign-out waits for the app to finish it and tell.
  bool leavesTheList = true;
};

// What signing an account out leaves behind on the device: the user defaults, the account's
// keychain items and its place in the account list.
class AccountCleanup {
 public:
  // Every key but those containing "APP_NAME" or "Coach_Home_Add_Account" and those `kept`.
  static void removeUserDefaults(const std::set<std::string>& kept = {});
  // The configuration's items naming the account (the id as a whole), the current-account id as
  // `reach` says and the legacy "KUID" item when it names the account; the push token, the app
  // passcode and the secrets of other services stay. Then the account leaves the list, as `reach`
  // says.
  static void deleteItemsForLogoutForUser(const std::string& kuid, SignOutReach reach = {});
  // Once no account is left (none listed, the list gone too), the app passcode and the secrets of
  // other services go too.
  static void deleteKUIDfromKeychainList(const std::string& kuid);
  static void removePasscodeAndAuthCodes();

  // True when the id stands in the name on its own: "PVUSER_123" names 123, "PVUSER_1234" does not.
  static bool namesAccount(std::string_view accountName, std::string_view kuid);
};

}  // namespace keyvant
