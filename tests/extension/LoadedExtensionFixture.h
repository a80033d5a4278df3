#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/PVConfiguration.h"
#include "extension/NotificationViewController.h"
#include "platform/notifications/NotificationContentExtensionHost.h"
#include "tests/support/LocalKeloFixture.h"

namespace extensiontest {

inline const keyvant::PVConfiguration kConfiguration = keyvant::PVConfiguration::LiveMDM;
inline const std::string kPushStatusPath = "/api/v1/account/self/user/self/device/dt-1001/pushstatus";
// The request of the push: the token id, the account and the percent-encoded accounts URL.
inline const std::string kSignInRequest = "tokenid=t-1&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test";

// The extension as the host loads it beside the local servers, with the extension's keychain groups
// and bundle, the device key the app made, and an earlier notification of the app that set the
// badge to 3. Every process-wide object is reset afterwards.
class LoadedExtensionFixture : public testsupport::LocalKeloFixture {
 protected:
  LoadedExtensionFixture();
  ~LoadedExtensionFixture() override;

  static void setSystemVersion(const std::string& version);
  // Signs the account in as the app leaves it, its sign-ins asking this phone, and stores the
  // phone's push token where the extension reads it.
  void signIn(bool biometric = false, const std::string& kuid = "1001", bool makeCurrent = true);
  // An attempt of "1001" under "t-1", already answered with `status` when given.
  void startAttempt(std::optional<std::int64_t> status = std::nullopt);
  // Presents the push and takes the action; the host's answer is in before this returns.
  void take(const std::string& action, const std::string& rfid = kSignInRequest);
  // The same for a push of any user information.
  void takeWith(const std::string& action, const nlohmann::json& userInfo);
  // Until the answer to "t-1" was sent and everything it set off has ended.
  void awaitAnswer();
  std::vector<localkelo::RecordedRequest> pushStatusRequests();

  static bool earlierNotificationShows();
  // The flag under "t-1" in the extension group's suite.
  static bool flagged();
  static int badge();

  std::shared_ptr<platform::notifications::NotificationInterface> interface =
      std::make_shared<platform::notifications::NotificationInterface>();
  std::shared_ptr<keyvant::NotificationViewController> controller;
  std::unique_ptr<platform::notifications::NotificationContentExtensionHost> host;
};

}  // namespace extensiontest
