#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PVConfiguration.h"
#include "app/UtilityState.h"
#include "tests/support/PlatformFixture.h"

namespace recordstest {

// The app's keychain view under LiveMDM: its own default group first, then the app group and the
// group shared with the extension.
inline const std::string kAppDefaultGroup = "TEAM.com.kelo.inhouse.keyvant";
inline const keyvant::PVConfiguration kConfiguration = keyvant::PVConfiguration::LiveMDM;

// The utility's state as start-up leaves it: LiveMDM in force; push tokens handed over are kept.
class RecordingUtilityState : public keyvant::UtilityState {
 public:
  keyvant::PVConfiguration appConfig() const override { return kConfiguration; }
  void setDeviceToken(const std::optional<std::string>& token) override {
    if (token) deviceToken = token;
  }

  std::optional<std::string> deviceToken;
};

// A fresh device as after start-up: the keychain reachable through the app's three groups, the
// configuration's default service, the utility's state registered, the app's string tables and
// the default device profile (Face ID). Everything process-wide is reset afterwards.
class AccountCoreFixture : public testsupport::PlatformFixture {
 protected:
  AccountCoreFixture();
  ~AccountCoreFixture() override;

  static std::vector<std::string> appAccessGroups();

  std::shared_ptr<RecordingUtilityState> utilityState = std::make_shared<RecordingUtilityState>();
};

}  // namespace recordstest
