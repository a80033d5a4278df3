#pragma once

namespace keyvant {

// What the phone knows of the installed app before it runs: its bundle of resources, the keychain
// groups it is entitled to, its storyboards and its asset catalogue.
class AppInstallation {
 public:
  static void install();
};

}  // namespace keyvant
