#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PVNetworkManager.h"

namespace keyvant {

class PVProfile;

// The accounts-server calls about a signed-in account itself: signing this device out, the sync
// passphrase, the backup codes and the profile. A change goes under its ChangesUnderWay change, for
// the account that change names; a read names its account. Each is device-signed with that
// account's registration of this phone and sent to its own server, and completes once, on the
// main queue, with the account it went for; without an account that has a device record, with an
// error and nothing sent.
class PVUserPrefAPIHandler {
 public:
  using Change = ChangesUnderWay::Change;
  using Response = PVNetworkManager::AccountCompletion;
  using CodesResponse = std::function<void(std::optional<std::vector<std::string>> codes,
                                           std::optional<platform::Error> error, const std::string& kuid)>;
  using ProfileResponse = std::function<void(std::shared_ptr<PVProfile> profile, std::optional<platform::Error> error,
                                             const std::string& kuid)>;

  static std::shared_ptr<PVUserPrefAPIHandler> shared();

  // Signs the change's account out of this device, with its own registration.
  void logoutCurrentUser(Change& change, Response response);
  // Signs the change's account out of this device: its access token, with the current account's
  // device token (the account's own when none is current).
  void logoutUser(Change& change, Response response);
  // Sends only a bcrypt hash of the passphrase, freshly salted.
  void setPassphraseEnabled(Change& change, const std::string& passphrase, Response response);
  // Removes the account's sync passphrase on the server.
  void deletePassphrase(Change& change, Response response);
  // The account's secrets of other services as the server keeps them, encrypted; the reply is
  // passed on unread.
  void fetchUserSecretFromServer(const std::string& kuid, Response response);
  // The server makes the account's backup codes anew: the codes of the first entry. A reply without
  // them, or with no entry, completes with ReplyMember's error: the server was asked for a new set,
  // and none is no list of codes.
  void fetchBackupCodesFromServer(Change& change, CodesResponse response);
  // The first profile of the reply; ReplyMember's error for a reply without one.
  void fetchProfileDetails(const std::string& kuid, ProfileResponse response);
  // A value left out is not sent, and the server keeps what it holds.
  void updateProfileDetails(Change& change, const std::optional<std::string>& firstName,
                            const std::optional<std::string>& nickName, std::optional<std::int64_t> gender,
                            const std::optional<std::string>& country, const std::optional<std::string>& language,
                            const std::optional<std::string>& timeZone, Response response);
};

}  // namespace keyvant
