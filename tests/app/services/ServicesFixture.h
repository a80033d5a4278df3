#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ChangesUnderWay.h"
#include "app/PVConfiguration.h"
#include "app/PVPopUpAlertController.h"
#include "localkelo/accounts/AccountsService.h"
#include "tests/support/LocalKeloFixture.h"

namespace platform::ui {
class AlertController;
class ViewController;
class Window;
}  // namespace platform::ui

namespace servicestest {

inline const keyvant::PVConfiguration kConfiguration = keyvant::PVConfiguration::LiveMDM;
inline const std::string kAppDefaultGroup = "TEAM.com.kelo.inhouse.keyvant";
inline const std::string kPushToken = "0a1b2c3d4e5f";
inline const std::string kClientSecret = "client-secret";
// What the app says of a well-formed reply without what it must carry.
inline const std::string kUnreadableReply =
    "The data couldn't be read because it isn't in the correct format.";

// The app just started on a fresh device beside the local servers: the keychain of its groups,
// its bundle, a key window, the utility initialised with LiveMDM, the device key pair made and
// the push token stored. Every process-wide object is reset afterwards.
class ServicesFixture : public testsupport::LocalKeloFixture {
 protected:
  ServicesFixture();
  ~ServicesFixture() override;

  static std::string deviceTokenOf(const std::string& kuid) { return "dt-" + kuid; }
  static std::string accessTokenOf(const std::string& kuid) { return "at-" + kuid; }

  // Signs the account in as the sign-in leaves it: the account store's items (those of the
  // single-sign-on framework included), its record with this device's registration, and on the
  // accounts server the account, its grant, a valid access token and the registered device. The
  // account becomes current unless told otherwise.
  void signIn(const std::string& kuid, bool makeCurrent = true);
  // The same on a phone with its own push token, registered under its own device token.
  void signIn(const std::string& kuid, bool makeCurrent, const std::string& pushToken,
              const std::string& deviceToken);
  // The data-centre meta of the sign-in, rewriting the photo host when `photoHost` is given.
  static std::string locationMeta(const std::string& photoHost = "");
  // Base64 of this device's public key, made on first use.
  static std::string publicKeyOfThisDevice();
  // The main queue until the probe's completion came; it came once, on the main thread.
  template <typename Probe>
  void awaitOnMain(const Probe& probe) {
    pumpUntil([&] { return probe.called(); });
    drainMain();
    EXPECT_EQ(probe.calls(), 1);
    EXPECT_TRUE(probe.onMainThread());
  }

  // A change of `key` begun now, the change a control would send its request under: it runs while
  // held, by the caller or by the request sent under it.
  std::shared_ptr<keyvant::ChangesUnderWay::Change> change(const keyvant::ChangesUnderWay::Key& key) {
    auto started = changes_->begin(key, nullptr);
    EXPECT_TRUE(started) << "a change of that key runs already";
    return started;
  }

  localkelo::AccountsService& server() { return kelo.accountsService(); }
  std::vector<localkelo::RecordedRequest> requestsTo(const std::string& path);
  bool keychainHas(const std::string& key, const std::string& service);

  // The pop-up shown over the window's root screen, if any.
  std::shared_ptr<keyvant::PVPopUpAlertController> shownPopUp() const;
  // Taps the pop-up's button of that title; false when there is none.
  bool tapPopUpButton(const std::string& title) const;

  std::shared_ptr<platform::ui::ViewController> root;
  std::shared_ptr<platform::ui::Window> window;

 private:
  const std::shared_ptr<keyvant::ChangesUnderWay> changes_ = std::make_shared<keyvant::ChangesUnderWay>();
};

}  // namespace servicestest
