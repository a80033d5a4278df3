#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AccountCleanup.h"
#include "app/AuthenticationProtocol.h"
#include "app/ChangesUnderWay.h"
#include "app/LeavingAccount.h"
#include "app/PVConfiguration.h"
#include "app/UtilityState.h"
#include "platform/auth/AuthenticationContext.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform::ui {
class Image;
class ViewController;
}

namespace keyvant {

class PVUtilBuild;

// The account core's process-wide utility: the configuration in force, the push token, the
// sign-in flag and versions; start-up set-up, access tokens and reactions to dead sessions, the
// profile photo, the geographic lists and the local clean-up after a sign-out. Safe to call from
// any thread; what it shows runs on the main queue.
class PVUtil final : public UtilityState,
                     public AuthenticationProtocol,
                     public std::enable_shared_from_this<PVUtil> {
 public:
  // A JSON array of objects.
  using ListCompletion = std::function<void(std::optional<nlohmann::json> list)>;
  using ImageCompletion = std::function<void(std::optional<platform::Data> photo)>;
  using ErrorCompletion = std::function<void(std::optional<platform::Error> error)>;

  static constexpr const char* kNoAccessTokenDescription = "There is no Access Token";

  // Created on first use, and registered as the utility state. Each deliverable installs its
  // build (setBuild) at start.
  static std::shared_ptr<PVUtil> shared();
  // Forgets the instance and the registration, for tests.
  static void resetShared();

  // Installed before initilialise.
  void setBuild(std::shared_ptr<PVUtilBuild> build);

  // Local until initilialise sets it.
  PVConfiguration appConfig() const override;
  std::optional<std::string> inDeviceLoginURL() const;
  void setInDeviceLoginURL(std::optional<std::string> url);
  // "CFBundleShortVersionString", else "1.0".
  std::string appVersion() const;
  // "CFBundleVersion" (above 200 less 200), else "0".
  std::string buildVersion() const;
  // The push token, shared with the extension; writing none leaves a stored token in place. A
  // token the keychain cannot take now (a full store) is held for this run instead.
  std::optional<std::string> deviceToken() const;
  void setDeviceToken(const std::optional<std::string>& token) override;
  // The push token a sign-in sends: the stored one, else the held one once it could be stored now.
  std::optional<std::string> signInPushToken();
  // Whether the system gave a push token that the keychain could not store.
  bool holdsUnstoredDeviceToken() const;
  bool isAppSignedIn() const;
  void setIsAppSignedIn(bool signedIn);
  // The device record's token of the current account, or of the given one.
  std::optional<std::string> encryptedDeviceToken() const;
  std::optional<std::string> encryptedDeviceToken(const std::string& kuid) const;
  std::int64_t currentTimeMillis() const;

  // Applies the configuration: keychain default service, single-sign-on set-up, and this utility
  // as the request layer's authentication delegate.
  void initilialise(PVConfiguration config);
  // The scopes of the configuration in force (appConfig) and those the build adds; the argument
  // does not change them.
  std::vector<std::string> getAllScopes(PVConfiguration forConfig) const;
  void enhanceScopes();

  // Answered on the single-sign-on framework's thread.
  void getOAuthToken(const std::optional<std::string>& kuid, TokenCompletion onCompletion) override;
  void getOAuthToken(TokenCompletion onCompletion) override;
  // Returns at once. "There is no Access Token" signs the account out locally; a refusal that says
  // this phone is no longer one of an account's devices signs that account out, and it alone;
  // anything else asks the single-sign-on framework first. The account is the request's, else the
  // current one.
  void authenticationFailed(const std::optional<platform::Error>& error, const std::optional<std::string>& kuid,
                            SessionVerdict onVerdict) override;
  // The same, for a caller that waits for no verdict.
  void authenticationFailed(const std::optional<platform::Error>& error, const std::optional<std::string>& kuid) {
    authenticationFailed(error, kuid, {});
  }
  // Signs the account (the current one when none is named) out locally when the single-sign-on
  // framework confirms its token is dead; `onVerdict` hears whether it was (not, without an
  // account to check).
  void callPassgateCheckAndLogout(const std::optional<std::string>& kuid = std::nullopt,
                                  SessionVerdict onVerdict = {});

  // Cached in the user defaults once fetched; completed on the main queue.
  void getAllLanguages(ListCompletion completionBlock);
  void getAlltimeZones(ListCompletion completionBlock);
  void getAllCountries(ListCompletion completionBlock);

  // Completes on a background thread, exactly once.
  void fetchImageOfUser(const std::optional<std::string>& kuid, ImageCompletion completionBlock);
  // The photo of the account the change changes; completes on the main queue, exactly once, with
  // that account.
  void uploadImageOfUser(ChangesUnderWay::Change& change, const std::shared_ptr<const platform::ui::Image>& image,
                         std::function<void(std::optional<platform::Error> error, const std::string& kuid)> completionBlock);

  // The build's message for a device-owner check that cannot run; main queue.
  void explainOwnerCheckRefusal(const std::shared_ptr<platform::ui::ViewController>& controller,
                                const platform::Error& refusal, platform::auth::BiometryType biometryType) const;

  // The account leaves the phone once its sign-out is done: the build lets go of it first, then its
  // user defaults and keychain items go and it leaves the account list.
  void removeSignedOutAccount(const std::string& kuid);
  // Finishes the sign-outs another process of the app's (the notification extension) left for it
  // (SignOutHandOver), as after a session found dead here: what the build keeps of each account lets
  // go, and its settings and the items that process cannot reach go. What it answers tells the
  // person so, none when there were none; the caller runs it on the main queue once the screen to
  // tell it over stands, and it tells at once.
  std::function<void()> finishSignOutsLeftForTheApp();
  void deleteItemsForLogoutForUser(const std::string& kuid);
  void deleteKUIDfromKeychainList(const std::string& kuid);
  void removePasscodeAndAuthCodes();
  // Every user default goes but those of the app's name and the add-account coach mark, and the
  // settings the build keeps for each other account still signed in.
  void removeUserDefaults(const std::string& kuid);

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  explicit PVUtil(PrivateTag);

 private:
  std::shared_ptr<PVUtilBuild> build() const;
  // Defaults, keychain items and list entry of the account, then the pop-up on the main queue;
  // `letGo` is what the build took of the account before its session was found dead.
  void signOutLocally(const LeavingAccount& account, const std::function<void()>& letGo);
  void removeSignedOutAccount(const std::string& kuid, const std::function<void()>& letGo,
                              SignOutReach reach);
  // A session found dead takes only its own account's current id, and the phone's items only where
  // the build can say so.
  SignOutReach deadSessionReach() const;
  void showSessionExpired(std::set<SignOutCause> causes, std::optional<std::string> alsoRemoved);

  mutable std::mutex mutex_;
  // Several requests can find one session dead at once: the first signs the account out and says
  // so, the others find it gone.
  std::mutex signOutMutex_;
  PVConfiguration appConfig_ = PVConfiguration::Local;
  std::optional<std::string> inDeviceLoginURL_;
  std::shared_ptr<PVUtilBuild> build_;
  std::optional<std::string> heldDeviceToken_;
};

}  // namespace keyvant
