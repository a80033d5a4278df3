#pragma once

#include <string>
#include <string_view>

namespace keyvant {

// The escaping of the texts the sign-in puts into its requests (the device's key, name and model,
// the client secret, the attestation token): every reserved character, the space, the percent
// sign and each byte outside ASCII become "%XX"; letters, digits and "-._~" stay as they are.
class SignInPercentEncoding {
 public:
  static std::string encode(std::string_view text);
};

}  // namespace keyvant
