#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace keyvant {

class PVAuthenticatorSecret;

// The entry that travels with every upload of the secret list, so that another device can test a
// typed passphrase. Lists other devices left on the server were made with these values: they must
// never change.
class AuthenticatorSyncMarker {
 public:
  static constexpr std::string_view kUnit = "qvnx";
  static constexpr std::string_view kSecret = "qvnxqvnxqvnxqvnxqvnx";
  static constexpr std::string_view kLabel = "sync.marker@keyvant-app.net";

  // A fresh marker entry, both marks cleared.
  static std::shared_ptr<PVAuthenticatorSecret> makeEntry();
  // Whether a secret is the marker's, letter case ignored.
  static bool isMarkerSecret(std::string_view secret);
};

}  // namespace keyvant
