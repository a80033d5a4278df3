#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace keyvant {

// What the sign-in exchange hands the account store about a newly signed-in account.
struct StorageHelper {
  // The account's access-token dictionary, already encoded by the sign-in exchange.
  std::optional<platform::Data> accessTokenData;
  std::optional<std::string> clientSecret;
  std::optional<std::string> refreshToken;
  std::optional<std::string> oauthPublicKey;
  // The account's accounts server.
  std::optional<std::string> baseURL;
  std::optional<std::string> kuid;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> displayName;
  std::optional<std::string> userEmail;
  // The account's data-centre location.
  std::optional<std::string> dclLocation;
  // Not written by the store.
  std::optional<platform::Data> photoData;
  // The "X-Location-Meta" header of the sign-in exchange.
  std::optional<platform::Data> xLocationMeta;
};

}  // namespace keyvant
