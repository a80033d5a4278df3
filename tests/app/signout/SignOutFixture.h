#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/KAEventType.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/shell/AppShellFixture.h"

namespace keyvant {
class PVUser;
}

namespace signouttest {

inline const std::string kSelf = "/api/v1/account/self/user/self";

// The app's usage events, in order.
// How an account signs in, on this phone and on the server.
struct Security {
  bool mfa = false;
  // This phone is the account's primary device.
  bool primary = false;
  bool enforced = false;
  bool biometric = false;
};

// The app installed beside the local servers, its window showing the first screen, with usage
// events recorded and a person's hand on the screen.
class SignOutFixture : public shelltest::AppShellFixture {
 protected:
  SignOutFixture();

  // Signs the account in (current unless told otherwise) with that security, named
  // "Name <kuid>" on this phone.
  void signInAccount(const std::string& kuid, Security security = {}, bool current = true);
  static std::shared_ptr<keyvant::PVUser> stored(const std::string& kuid);
  static std::optional<std::string> currentKuid();
  static std::vector<std::string> savedKuids();

  // The screen presented over the window's root, as `Screen`.
  template <class Screen>
  std::shared_ptr<Screen> presented() const {
    return std::dynamic_pointer_cast<Screen>(presentedOverRoot());
  }
  // Whether a toast with this text is in the window.
  // The texts of the toasts on the app's window, in order.
  std::vector<std::string> toastTexts() const;
  bool toastShows(const std::string& text) const;
  // A pending QR sign-in of the account on the accounts server, and the text its page shows
  // ("code=…&url=…", with "&kuid=…" when it names the account).
  std::string openQRSignIn(const std::string& kuid, const std::string& tokenId, bool namesAccount = true);
  // The server's answer to every later `method` request of `path`: an error list of `status`.
  void failOnServer(const std::string& method, const std::string& path, int status,
                    const std::string& message);
  using ServicesFixture::requestsTo;
  std::vector<localkelo::RecordedRequest> requestsTo(const std::string& method, const std::string& path);

  std::shared_ptr<shelltest::RecordingAnalytics> events = std::make_shared<shelltest::RecordingAnalytics>();
  platform::ui::ScreenDriver screen;
};

}  // namespace signouttest
