#pragma once

#include <string>

#include "app/PVConfiguration.h"

namespace keyvant {

// The address of the accounts server's mobile sign-in page for a configuration: its client, its
// scopes and its URL scheme as the redirect, with the dark page when the screen is dark. Nothing
// is escaped: every piece comes from the configuration.
class SignInPageURL {
 public:
  static std::string build(PVConfiguration configuration, bool darkMode);
};

}  // namespace keyvant
