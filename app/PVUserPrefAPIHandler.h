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

// The accounts-server calls about the signed-in account itself: signing this device out, the
// sync passphrase, the backup codes and the profile. Each is device-signed with the current
// account's device token and completes once, on the main queue; without a current account that
// has a device record, with an error and nothing sent.
class PVUserPrefAPIHandler {
 public:
  using Response = PVNetworkManager::CompletionBlock;
  using CodesResponse = std::function<void(std::optional<std::vector<std::string>> codes,
                                           std::optional<platform::Error> error)>;
  using ProfileResponse =
      std::function<void(std::shared_ptr<PVProfile> profile, std::optional<platform::Error> error)>;

  static std::shared_ptr<PVUserPrefAPIHandler> shared();

  void logoutCurrentUser(Response response);
  // Signs the given account out of this device: its access token, with the current account's
  // device token (the account's own when none is current).
  void logoutUser(const std::string& kuid, Response response);
  // Sends only a bcrypt hash of the passphrase, freshly salted.
  void setPassphraseEnabledForCurrentUser(const std::string& passphrase, Response response);
  // The same for the named account, signed with its own registration of this phone and sent to
  // its own server with its access token.
  void setPassphraseEnabled(const std::string& kuid, const std::string& passphrase, Response response);
  // Removes the current account's sync passphrase on the server.
  void deletePassphraseForCurrentUser(Response response);
  // The current account's secrets of other services as the server keeps them, encrypted; the
  // reply is passed on unread.
  void fetchUserSecretFromServer(Response response);
  // The codes of the first entry. A reply without them, or with no entry, completes with
  // ReplyMember's error: the server was asked for a new set, and none is no list of codes.
  void fetchBackupCodesFromServer(CodesResponse response);
  // The first profile of the reply; ReplyMember's error for a reply without one.
  void fetchProfileDetails(ProfileResponse response);
  // A value left out is not sent, and the server keeps what it holds.
  void updateProfileDetails(const std::optional<std::string>& firstName, const std::optional<std::string>& nickName,
                            std::optional<std::int64_t> gender, const std::optional<std::string>& country,
                            const std::optional<std::string>& language, const std::optional<std::string>& timeZone,
                            Response response);
};

}  // namespace keyvant
