#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "tests/app/shell/AppShellFixture.h"

namespace platform::ui {
class AlertController;
}

namespace keyvant {
class PVLoginSafariViewController;
}

namespace signintest {

// The app launched signed out on its initial screen, beside the local accounts server with the
// accounts "2001" and "2002" seeded (their security puts a signed-in account on the tab shell).
// The server's silent sign-in pushes reach the app on the main queue, as the push service would
// bring them, unless a test holds them back.
class SignInFixture : public shelltest::AppShellFixture {
 public:
  static constexpr const char* kGrantPath = "/oauth/v2/token/access";
  static constexpr const char* kTokenPath = "/oauth/v2/token";
  static constexpr const char* kUserInfoPath = "/oauth/user/info";
  static constexpr const char* kRegistrationPath = "/api/v1/account/self/user/self/device";

 protected:
  SignInFixture();
  ~SignInFixture() override;

  // The accounts the server signs in; their first and last names are "First<kuid>", "Last<kuid>".
  void seedAccount(const std::string& kuid);
  // The device key the app already made, as a previous sign-in leaves it under "publicKey".
  static std::string keepPublicKey();

  // presentLoginScreen() from the root, and the main queue until the sign-in screen has appeared.
  std::shared_ptr<keyvant::PVLoginSafariViewController> openSignIn();
  // The sign-in screen presented over the root, if any.
  std::shared_ptr<keyvant::PVLoginSafariViewController> signInScreen() const;
  // Until the signed-in tab shell is the root, with nothing presented over it.
  bool waitForSignedIn();

  // Silent pushes are kept until deliverHeldPushes(), which hands each to the app `times` in a row.
  void holdPushes();
  void deliverHeldPushes(std::size_t times = 1);
  std::size_t heldPushCount();

  // An alert over the sign-in screen, if any.
  std::shared_ptr<platform::ui::AlertController> alertOverSignIn() const;
  std::vector<localkelo::RecordedRequest> accountsRequests(const std::string& method,
                                                           const std::string& path);

 private:
  std::mutex pushMutex_;
  bool holdPushes_ = false;
  std::deque<std::string> heldPushes_;
};

}  // namespace signintest
