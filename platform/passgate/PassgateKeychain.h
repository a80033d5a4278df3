#pragma once

#include <optional>
#include <string>

#include "platform/passgate/AccessTokenMap.h"
#include "platform/passgate/DataCentre.h"

namespace platform::passgate {

// The per-account items the app writes for the framework at sign-in, in the service of its
// "client_id" item. Reads and writes span every access group the process may use.
class PassgateKeychain {
 public:
  // The keychain of the "client_id" item holding `clientID`, else of any "client_id" item (the
  // server may have rotated the identifier); absent when there is none, that is before any sign-in.
  static std::optional<PassgateKeychain> locate(const std::string& clientID);
  // Removes the framework's items of every account and service.
  static void clearAll();

  const std::string& service() const { return service_; }
  // The client identifier as stored, which may be newer than the one given at set-up.
  const std::string& clientID() const { return clientID_; }

  std::optional<StoredAccessToken> accessToken(const std::string& kuid) const;
  void storeAccessToken(const std::string& kuid, const StoredAccessToken& token) const;
  std::optional<std::string> refreshToken(const std::string& kuid) const;
  std::optional<std::string> clientSecret(const std::string& kuid) const;
  std::optional<DataCentre> dataCentre(const std::string& kuid) const;
  // The data centre's name stored at sign-in.
  std::optional<std::string> location(const std::string& kuid) const;
  // "KUID": the account signed in last.
  std::optional<std::string> lastSignedInAccount() const;
  // Forgets the account: its tokens, secret and location.
  void dropAccount(const std::string& kuid) const;

 private:
  PassgateKeychain(std::string service, std::string clientID)
      : service_(std::move(service)), clientID_(std::move(clientID)) {}

  std::string accountKey(const std::string& kuid, const char* suffix) const;
  std::optional<Data> data(const std::string& account) const;
  std::optional<std::string> text(const std::string& account) const;

  std::string service_;
  std::string clientID_;
};

}  // namespace platform::passgate
