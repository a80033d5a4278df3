#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/PVNetworkParams.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"

namespace keyvant {

class PVUser;

// What the accounts-server clients share: the device-signature attachment, the current account's
// device token, their own errors, and the completion of a call that cannot be sent.
class AccountsClientSupport {
 public:
  // Signs the request with the account's registration token.
  static PVNetworkAttachments signedWith(const std::string& deviceToken);
  // The same, the signature over `pushToken`, the push token the server knows the registration by.
  static PVNetworkAttachments signedWith(const std::string& deviceToken, const std::string& pushToken);
  // An account as its requests need it: its record, its registration of this phone and its own
  // server.
  struct Account {
    std::shared_ptr<PVUser> user;
    std::string deviceToken;
    std::string baseURL;
  };
  // The signed-in account `kuid` with its device record; else why no request can go for it.
  static std::variant<Account, platform::Error> account(const std::string& kuid);
  // The account's own accounts server, the configuration's when the record names none.
  static std::string baseURLOf(const PVUser& user);
  // Resolves the account `kuid` and sends with it, or ends the call on the main queue, for that
  // account, with the reason it could not be sent.
  template <typename Completion, typename Send>
  static void withAccount(const std::string& kuid, Completion completion, Send send) {
    auto resolved = account(kuid);
    if (auto* error = std::get_if<platform::Error>(&resolved)) {
      return failOnMain(std::move(completion), std::move(*error), kuid);
    }
    send(std::get<Account>(resolved), std::move(completion));
  }
  // An error of the app's own: the configuration's keychain service as domain, code 1.
  static platform::Error error(const std::string& description);
  // A call that went nowhere: no account, no device record or an address it may not go to. Its
  // domain is one no server answer carries, so that a caller can tell it from a refusal.
  static constexpr const char* kNotSentDomain = "keyvant.request.notSent";
  static platform::Error notSent(const std::string& description);
  static bool isNotSent(const platform::Error& error) { return error.domain == kNotSentDomain; }
  // With no account signed in any more, the screen asking outlived its account's session: both say
  // the session expired.
  static platform::Error noDevice();
  static platform::Error noAccount();

  // Ends a call that cannot be sent: on the main queue, with no result and the error.
  template <typename Completion>
  static void failOnMain(Completion completion, platform::Error error) {
    platform::DispatchQueue::main()->async(
        [completion = std::move(completion), error = std::move(error)] { completion({}, error); });
  }
  // The same for a call that went for the account `kuid`.
  template <typename Completion>
  static void failOnMain(Completion completion, platform::Error error, const std::string& kuid) {
    platform::DispatchQueue::main()->async(
        [completion = std::move(completion), error = std::move(error), kuid] { completion({}, error, kuid); });
  }
  // Completes on the main queue like every answered call.
  template <typename Completion, typename... Arguments>
  static void completeOnMain(Completion completion, Arguments... arguments) {
    platform::DispatchQueue::main()->async(
        [completion = std::move(completion), ... arguments = std::move(arguments)]() mutable {
          completion(std::move(arguments)...);
        });
  }
};

}  // namespace keyvant
