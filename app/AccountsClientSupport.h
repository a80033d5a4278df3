#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/PVNetworkParams.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"

namespace keyvant {

// What the accounts-server clients share: the device-signature attachment, the current account's
// device token, their own errors, and the completion of a call that cannot be sent.
class AccountsClientSupport {
 public:
  // Signs the request with the account's registration token.
  static PVNetworkAttachments signedWith(const std::string& deviceToken);
  // The same, the signature over `pushToken`, the push token the server knows the registration by.
  static PVNetworkAttachments signedWith(const std::string& deviceToken, const std::string& pushToken);
  // The current account's registration token, when it has a device record.
  static std::optional<std::string> currentDeviceToken();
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
