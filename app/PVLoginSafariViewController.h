#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/ChangesUnderWay.h"
#include "app/ASWebAuthenticationSessionDismiss.h"
#include "app/MultiUserUtil/StorageHelper.h"
#include "app/PVUIUtil.h"
#include "app/UIViewControllerExtension.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/ViewController.h"
#include "platform/web/BrowserViewControllerDelegate.h"

namespace platform {
class Timer;
struct Notification;
}  // namespace platform

namespace platform::ui {
class NavigationController;
}

namespace keyvant {

// The browser sign-in: shows the accounts server's mobile sign-in page in the system's sign-in
// sheet (or the in-app browser on older systems), takes the redirect back to the app, and then
// binds the account to this device: the grant request with the device's key and push token, the
// code and client secret that come back encrypted to that key (in the reply or a silent push),
// the code exchange, the access token, the user's identity, and either the account made current
// again or the device registered and the account stored. Main thread only.
class PVLoginSafariViewController : public platform::ui::ViewController,
                                    public platform::web::BrowserViewControllerDelegate,
                                    public ASWebAuthenticationSessionDismiss {
 public:
  // How long the sign-in waits for the silent push that carries the encrypted code.
  static constexpr std::chrono::seconds kPushWaitLimit{120};
  // The failure titles of the runs that would otherwise end without a word.
  static constexpr const char* kNoPublicKeyReason = "NO PUBLIC KEY";
  static constexpr const char* kUnreadablePublicKeyReason = "DEVICE KEY NOT READABLE";
  static constexpr const char* kUnreadablePushReason = "UNREADABLE SIGN-IN DETAILS";
  static constexpr const char* kNoPushReason = "NO SIGN-IN DETAILS RECEIVED";
  static constexpr const char* kNoUserDetailsReason = "NO USER DETAILS";
  static constexpr const char* kNotStoredReason = "ACCOUNT NOT SAVED";

  ~PVLoginSafariViewController() override;

  // The sign-in page is still to be shown, or is showing.
  bool showSafari = false;
  // The in-app browser's navigation stack while it is shown.
  std::shared_ptr<platform::ui::NavigationController> navSafari;
  // The user closed the in-app browser: the screen closes itself when it is next shown.
  bool dismissSelf = false;
  bool shouldUseASWebAuthenticationSession = true;
  // What the exchange has gathered of the account so far.
  StorageHelper newUserDetails;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // The sign-in page in the in-app browser; nothing for a text that is no URL.
  void presentLoginSafari(const std::string& loginURL);
  // The redirect back from the sign-in page.
  void postOAuth(const platform::Notification& notification);

  // The exchange, step by step.
  void postToken(const std::string& accessToken, const std::string& serviceURL, const std::string& location);
  void requestGrantToken(const std::string& accessToken, const std::string& serviceURL,
                         const std::string& location, const std::string& oauthpub);
  // Sends the grant text to the server under the sign-in's change; may be called from any thread.
  void makePostRequest(ChangesUnderWay::Change& change, const std::string& serviceURL, const std::string& accessURL,
                       const std::string& location);
  // The silent push with the encrypted code and client secret; taken once per grant.
  void pushReceived(const platform::Notification& notification);
  void getOAuthToken(const nlohmann::json& pushInfo);
  void postOAuthSecret(const std::string& decryptedCS, const std::string& refreshToken,
                       const platform::Data& locationMeta);
  void fetchProfileDetails(const std::string& accessToken, const std::string& refreshToken,
                           std::int64_t expiresIn, const platform::Data& locationMeta,
                           const std::string& decryptedCS);
  void registerDevice(const std::string& accessToken);
  // Removes the overlay and shows the reason over "Login failed"; OK closes the sign-in.
  void loginFailed(const std::optional<std::string>& reason);

  // The in-app browser's Done: the browser and then the sign-in close.
  void browserViewControllerDidFinish(platform::web::BrowserViewController& controller) override;
  // The sign-in sheet was cancelled: the sign-in closes.
  void didDismiss() override;

 private:
  // Where the current grant stands; a grant leads to one code exchange at most.
  enum class GrantState { none, sent, awaitingPush, exchanging };

  std::shared_ptr<PVLoginSafariViewController> self();
  // An alert's action that closes the sign-in.
  UIViewControllerExtension::AlertHandler closingSignIn();
  void handleGrantReply(const std::string& serviceURL, const std::string& location,
                        const nlohmann::json& reply);
  void waitForPush();
  void startExchange(const nlohmann::json& pushInfo);
  void stopWaitingForPush();
  // The access token has been read; known accounts become current, others are registered.
  void finishSignIn(const std::string& accessToken);
  // The device is registered for the new account: it is stored and made current.
  void storeNewAccount();
  // The account is current: refresh it, then show the signed-in screen.
  void syncAndShowSignedIn();
  // The sign-in's change, begun with its first request; none while another sign-in runs its own.
  ChangesUnderWay::Change* signInChange();
  // The exchange's overlay over this screen, until uncover(), which also takes away the one the app
  // put up at the redirect.
  void cover();
  void uncover();

  platform::NotificationToken loginObservation_;
  platform::NotificationToken pushObservation_;
  GrantState grantState_ = GrantState::none;
  // The sign-in's requests run under it, from the grant to the account stored.
  std::shared_ptr<ChangesUnderWay::Change> signingIn_;
  // A push that overtook the grant's reply, kept for it.
  std::shared_ptr<const nlohmann::json> earlyPushInfo_;
  std::shared_ptr<platform::Timer> pushWait_;
  PVUIUtil::LoadingScreen exchangeOverlay_;
  PVUIUtil::LoadingScreen redirectOverlay_;
};

}  // namespace keyvant
