/*
 * Holds the app's process-wide account state and carries out local sign-outs. A failed request
 * enters through authenticationFailed, which either signs the account out at once or asks
 * KPassgate first; both ways lead to signOutLocally, which erases the account's data and then has
 * the build tell the person. Sign-outs left by another process join the same removal through
 * finishSignOutsLeftForTheApp. What depends on the deliverable is delegated to the PVUtilBuild, so
 * setBuild has to come before initilialise. One mutex guards the plain fields and is held only to
 * copy or set them; a second one lets one account removal run at a time.
 */
#include "app/PVUtil.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "app/AccountCleanup.h"
#include "app/AccountsServerReply.h"
#include "app/GeographicLists.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVNetworkManager.h"
#include "app/PVUtilBuild.h"
#include "app/ProfilePhotoTransfer.h"
#include "app/SignOutHandOver.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/passgate/KPassgate.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"

namespace keyvant {
namespace {

constexpr const char* kDeviceTokenKey = "DeviceToken";
// The spelling is part of the stored key: with any other, isAppSignedIn would no longer find a
// flag already in the keychain.
constexpr const char* kSignInCompletedKey = "SignInComplted";
constexpr std::int64_t kBuildNumberOffset = 200;

// The slot is created on first use, so shared() can be called during the start-up of other static
// objects.
platform::Guarded<std::shared_ptr<PVUtil>>& sharedUtilSlot() {
  static platform::Guarded<std::shared_ptr<PVUtil>> slot;
  return slot;
}

// A missing key and a value that is not text both come back as none, which leaves the fallback to
// the caller.
std::optional<std::string> infoText(const char* key) {
  const auto value = platform::Bundle::main().objectForInfoDictionaryKey(key);
  if (!value || !value->stringValue()) return std::nullopt;
  return *value->stringValue();
}

// A whole number as the platform reads one: an optional sign and decimal digits, nothing else.
std::optional<std::int64_t> integerOf(std::string_view text) {
  // std::from_chars accepts a leading minus but no plus, so the plus is taken off first: "+7" is
  // read as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be used up: "12a" stops at the "a" and gives none, as do a lone "+" and
  // a number too large for 64 bits.
  if (text.empty() || status != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Until a deliverable installs its build: nothing set up, nothing asked for, nothing shown.
class UninstalledBuild final : public PVUtilBuild {
 public:
  void startPassgate(const PVConfiguration&, const std::vector<std::string>&) override {}
  std::vector<std::string> additionalScopes(const PVConfiguration&) const override { return {}; }
  void enhanceScopes() override {}
  void sessionExpired(const std::set<SignOutCause>&, const std::optional<std::string>&) override {}
};

// Copies the id out, so the caller keeps a usable value even if the current user changes
// afterwards.
std::optional<std::string> currentAccount() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  return user ? std::optional<std::string>(user->kuid) : std::nullopt;
}

// The account a refusal saying this phone is no longer one of its devices is about: the one whose
// registration it names (another account's sign-out is signed with the current account's), else
// the request's.
std::optional<std::string> accountRemovedFromPhone(const platform::Error& refusal,
                                                   const std::optional<std::string>& kuid) {
  if (const auto registration = AccountsServerReply::removedRegistration(refusal)) {
    const auto accounts = PVUserHandler::shared()->getAllSavedUsers();
    for (const auto& user : accounts.value_or(std::vector<std::shared_ptr<PVUser>>())) {
      // Compares with each saved account's own registration. When none matches, the loop falls
      // through and the request's account, possibly none, is returned.
      if (user->encryptedDeviceToken() == registration) return user->kuid;
    }
  }
  return kuid;
}

}  // namespace

std::shared_ptr<PVUtil> PVUtil::shared() {
  // Creation and registration both happen inside the guard, so two threads calling first get the
  // same instance and it is registered once.
  return sharedUtilSlot().with([](std::shared_ptr<PVUtil>& instance) {
    if (!instance) {
      instance = std::make_shared<PVUtil>(PrivateTag());
      UtilityState::registerState(instance);
    }
    return instance;
  });
}

void PVUtil::resetShared() {
  sharedUtilSlot().set(nullptr);
  UtilityState::reset();
}

// Starting with a build that does nothing keeps build_ from being null, so methods called before
// setBuild can use build() without a check.
PVUtil::PVUtil(PrivateTag) : build_(std::make_shared<UninstalledBuild>()) {}

void PVUtil::setBuild(std::shared_ptr<PVUtilBuild> build) {
  std::lock_guard lock(mutex_);
  build_ = std::move(build);
}

// Returns a copy of the pointer, so the build's methods run with the lock released. They may call
// back into this class, and the mutex is not recursive; the copy also keeps a build alive if
// setBuild replaces it meanwhile.
std::shared_ptr<PVUtilBuild> PVUtil::build() const {
  std::lock_guard lock(mutex_);
  return build_;
}

void PVUtil::explainOwnerCheckRefusal(const std::shared_ptr<platform::ui::ViewController>& controller,
                                      const platform::Error& refusal,
                                      platform::auth::BiometryType biometryType) const {
  build()->explainOwnerCheckRefusal(controller, refusal, biometryType);
}

PVConfiguration PVUtil::appConfig() const {
  std::lock_guard lock(mutex_);
  return appConfig_;
}

std::optional<std::string> PVUtil::inDeviceLoginURL() const {
  std::lock_guard lock(mutex_);
  return inDeviceLoginURL_;
}

void PVUtil::setInDeviceLoginURL(std::optional<std::string> url) {
  std::lock_guard lock(mutex_);
  inDeviceLoginURL_ = std::move(url);
}

std::string PVUtil::appVersion() const { return infoText("CFBundleShortVersionString").value_or("1.0"); }

std::string PVUtil::buildVersion() const {
  // "250" becomes "50", while "200" and below stay as they are because only larger numbers are
  // reduced. A text that is no whole number, such as "1.2.3", is returned unchanged.
  const std::string build = infoText("CFBundleVersion").value_or("0");
  const auto number = integerOf(build);
  if (number && *number > kBuildNumberOffset) return std::to_string(*number - kBuildNumberOffset);
  return build;
}

std::optional<std::string> PVUtil::deviceToken() const {
  const PVConfiguration config = appConfig();
  // Service and access group both come from the configuration in force, so a token written under
  // one configuration is looked up elsewhere after a change to another.
  return KVKeyChainWrapper::stringForKey(kDeviceTokenKey, config.bundleService(), config.extnGroup());
}

void PVUtil::setDeviceToken(const std::optional<std::string>& token) {
  const PVConfiguration config = appConfig();
  const bool stored = KVKeyChainWrapper::setString(token, kDeviceTokenKey, config.bundleService(), config.extnGroup());
  // A call without a token ends here and leaves a held token untouched as well.
  if (!token) return;
  if (!stored) platform::Console::log("The push token could not be stored: it is held for this run");
  std::lock_guard lock(mutex_);
  // A successful write clears the held copy, so the held token exists only while the latest
  // attempt to store one has failed.
  heldDeviceToken_ = stored ? std::nullopt : token;
}

std::optional<std::string> PVUtil::signInPushToken() {
  if (auto stored = deviceToken()) return stored;
  std::optional<std::string> held;
  {
    // The lock covers just the copy: setDeviceToken takes the same mutex below and would deadlock
    // if it were still held.
    std::lock_guard lock(mutex_);
    held = heldDeviceToken_;
  }
  if (!held) return std::nullopt;
  // The keychain may take it now, space having been freed since.
  setDeviceToken(held);
  // Read back rather than returning the held value, so a token that still cannot be stored gives
  // none and remains held for the next attempt.
  return deviceToken();
}

bool PVUtil::holdsUnstoredDeviceToken() const {
  std::lock_guard lock(mutex_);
  return heldDeviceToken_.has_value();
}

bool PVUtil::isAppSignedIn() const { return KVKeyChainWrapper::boolForKey(kSignInCompletedKey); }

void PVUtil::setIsAppSignedIn(bool signedIn) { KVKeyChainWrapper::setBool(signedIn, kSignInCompletedKey); }

// None means either that nobody is current or that the current account has no device token;
// callers cannot tell the two apart.
std::optional<std::string> PVUtil::encryptedDeviceToken() const {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  return user ? user->encryptedDeviceToken() : std::nullopt;
}

std::optional<std::string> PVUtil::encryptedDeviceToken(const std::string& kuid) const {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  return user ? user->encryptedDeviceToken() : std::nullopt;
}

std::int64_t PVUtil::currentTimeMillis() const { return platform::Clock::current()->nowMilliseconds(); }

void PVUtil::initilialise(PVConfiguration config) {
  {
    // Set before everything below, because getAllScopes reads the configuration through
    // appConfig() and would otherwise use the previous one. The inner block releases the lock
    // before appConfig() takes it again.
    std::lock_guard lock(mutex_);
    appConfig_ = config;
  }
  KVKeyChainWrapper::setDefaultService(config.bundleService());
  build()->startPassgate(config, getAllScopes(config));
  // shared_from_this requires that a shared_ptr already owns the object, which shared() ensures;
  // it is also why this call cannot move into the constructor.
  PVNetworkManager::shared()->setAuthenticationDelegate(shared_from_this());
}

std::vector<std::string> PVUtil::getAllScopes(PVConfiguration) const {
  // The configuration in force decides, whatever the caller names.
  const auto config = appConfig();
  auto scopes = config.scopes();
  const auto more = build()->additionalScopes(config);
  // The build's scopes follow the configuration's own, and a scope named by both appears twice.
  scopes.insert(scopes.end(), more.begin(), more.end());
  return scopes;
}

void PVUtil::enhanceScopes() { build()->enhanceScopes(); }

void PVUtil::getOAuthToken(const std::optional<std::string>& kuid, TokenCompletion onCompletion) {
  platform::passgate::KPassgate::getOAuth2TokenForKUID(kuid, std::move(onCompletion));
}

void PVUtil::getOAuthToken(TokenCompletion onCompletion) {
  // With no current account, none is passed on and the framework gives the answer.
  getOAuthToken(currentAccount(), std::move(onCompletion));
}

void PVUtil::authenticationFailed(const std::optional<platform::Error>& error,
                                  const std::optional<std::string>& kuid, SessionVerdict onVerdict) {
  // Everything runs later on the main queue, so the error and account are captured by value and
  // self keeps the utility alive until then.
  platform::DispatchQueue::main()->async([self = shared_from_this(), error, kuid, onVerdict = std::move(onVerdict)] {
    if (error && AccountsServerReply::isPhoneRemoved(*error)) {
      // The server's word on one registration of this phone: nothing is left to check, and no other
      // account is concerned.
      const auto removed = accountRemovedFromPhone(*error, kuid);
      // The verdict is true as soon as an account is identified, even if an earlier refusal has
      // already removed it; only the clean-up below depends on its still being signed in.
      if (onVerdict) onVerdict(removed.has_value());
      if (removed && PVUserHandler::shared()->getUser(*removed)) {
        const auto leaving = LeavingAccount::readNow(*removed, SignOutCause::phoneRemoved);
        // The arguments are evaluated before the call, so the build's accountSigningOut runs while
        // the account's data is still there.
        self->signOutLocally(leaving, self->build()->accountSigningOut(leaving));
      }
      return;
    }
    // The choice rests on the exact text of kNoAccessTokenDescription. A missing error or any
    // other description is no proof of a dead session, so the framework is asked.
    if (!error || error->localizedDescription() != kNoAccessTokenDescription) {
      self->callPassgateCheckAndLogout(kuid, onVerdict);
      return;
    }
    // The request's caller hears first: a screen it closes then takes no pop-up with it.
    if (onVerdict) onVerdict(true);
    const auto account = kuid ? kuid : currentAccount();
    // Only an account that is still signed in has anything to clean up.
    if (account && PVUserHandler::shared()->getUser(*account)) {
      const auto leaving = LeavingAccount::readNow(*account);
      self->signOutLocally(leaving, self->build()->accountSigningOut(leaving));
    } else {
      // No account is left to remove, but the person is still told that the session ended.
      self->showSessionExpired({SignOutCause::sessionEnded}, std::nullopt);
    }
  });
}

void PVUtil::callPassgateCheckAndLogout(const std::optional<std::string>& kuid, SessionVerdict onVerdict) {
  const auto account = kuid ? kuid : currentAccount();
  if (!account) {
    if (onVerdict) onVerdict(false);
    return;
  }
  // Taken now: the framework drops a dead account, its data centre with it, before it answers.
  const auto leaving = LeavingAccount::readNow(*account);
  // Prepared before the framework is asked, for the same reason as leaving. If the session proves
  // to be alive, letGo is dropped without being run.
  auto letGo = build()->accountSigningOut(leaving);
  platform::passgate::KPassgate::checkAndLogoutUserDuringInvalidOAuthForKUID(
      *account, [self = shared_from_this(), leaving, letGo = std::move(letGo),
                 onVerdict = std::move(onVerdict)](bool loggedOut) {
        // As in authenticationFailed, the caller hears the verdict before any removal or pop-up
        // starts.
        if (onVerdict) onVerdict(loggedOut);
        if (loggedOut) self->signOutLocally(leaving, letGo);
      });
}

void PVUtil::signOutLocally(const LeavingAccount& account, const std::function<void()>& letGo) {
  std::optional<std::string> alsoRemoved;
  {
    std::lock_guard lock(signOutMutex_);
    // Checked under the lock: if two requests report the same dead session, the second waits,
    // finds the account gone and returns without a second pop-up.
    if (!PVUserHandler::shared()->getUser(account.kuid)) return;
    // Asked before the removal, while what the account is about to take with it can still be
    // determined.
    alsoRemoved = build()->removedWithAccount(account.kuid);
    removeSignedOutAccount(account.kuid, letGo, deadSessionReach());
  }
  showSessionExpired({account.cause}, std::move(alsoRemoved));
}

// Clears the accounts under the sign-out lock but defers the message to the returned function. The
// causes form a set, so three accounts with two distinct causes are reported in one message with
// two causes.
std::function<void()> PVUtil::finishSignOutsLeftForTheApp() {
  std::set<SignOutCause> causes;
  std::optional<std::string> alsoRemoved;
  {
    std::lock_guard lock(signOutMutex_);
    for (const auto& account : SignOutHandOver::left()) {
      // Recorded without checking that the account is still listed, unlike in signOutLocally,
      // because the other process may have taken it off the list already.
      causes.insert(account.cause);
      // Read before the phone's codes go with the last account.
      if (auto removed = build()->removedWithAccount(account.kuid)) alsoRemoved = std::move(removed);
      removeSignedOutAccount(account.kuid, build()->accountSigningOut(account), deadSessionReach());
      // Comes after the removal, so an account is not reported as taken while its data is still
      // being cleared.
      SignOutHandOver::taken(account.kuid);
    }
  }
  // The empty function has to be tested by the caller, since calling an empty std::function
  // throws.
  if (causes.empty()) return {};
  // Said at once: the caller holds everything else back until it is answered.
  return [build = build(), causes = std::move(causes), alsoRemoved = std::move(alsoRemoved)] {
    build->sessionExpired(causes, alsoRemoved);
  };
}

void PVUtil::removeSignedOutAccount(const std::string& kuid) {
  // readNow and accountSigningOut are evaluated before any data goes. This overload uses the
  // default reach, shows no message and does not take signOutMutex_.
  removeSignedOutAccount(kuid, build()->accountSigningOut(LeavingAccount::readNow(kuid)), {});
}

void PVUtil::removeSignedOutAccount(const std::string& kuid, const std::function<void()>& letGo,
                                    SignOutReach reach) {
  // Settings go first and are flushed, then the keychain clean-up runs, and letGo comes last.
  // letGo must therefore not depend on the account's stored data, which is gone by then.
  removeUserDefaults(kuid);
  platform::UserDefaults::standard().synchronize();
  AccountCleanup::deleteItemsForLogoutForUser(kuid, reach);
  if (letGo) letGo();
}

SignOutReach PVUtil::deadSessionReach() const {
  return {.currentIdWithAnyAccount = false, .leavesTheList = build()->finishesSignOuts()};
}

void PVUtil::showSessionExpired(std::set<SignOutCause> causes, std::optional<std::string> alsoRemoved) {
  // The build is captured when the message is queued, so a later setBuild does not change who
  // shows it.
  platform::DispatchQueue::main()->async(
      [build = build(), causes = std::move(causes), alsoRemoved = std::move(alsoRemoved)] {
        build->sessionExpired(causes, alsoRemoved);
      });
}

// This and the next two methods differ only in the kind of list; fetching, caching and completion
// are left to GeographicLists.
void PVUtil::getAllLanguages(ListCompletion completionBlock) {
  GeographicLists::fetch(GeographicLists::Kind::languages, std::move(completionBlock));
}

void PVUtil::getAlltimeZones(ListCompletion completionBlock) {
  GeographicLists::fetch(GeographicLists::Kind::timeZones, std::move(completionBlock));
}

void PVUtil::getAllCountries(ListCompletion completionBlock) {
  GeographicLists::fetch(GeographicLists::Kind::countries, std::move(completionBlock));
}

void PVUtil::fetchImageOfUser(const std::optional<std::string>& kuid, ImageCompletion completionBlock) {
  // The framework's token function is passed in as the source of the token, so the transfer itself
  // asks for one for this kuid.
  ProfilePhotoTransfer::fetch(platform::passgate::KPassgate::getOAuth2TokenForKUID, kuid,
                              std::move(completionBlock));
}

void PVUtil::uploadImageOfUser(
    ChangesUnderWay::Change& change, const std::shared_ptr<const platform::ui::Image>& image,
    std::function<void(std::optional<platform::Error> error, const std::string& kuid)> completionBlock) {
  // The profile service keeps photos as JPEG, at full quality.
  const auto jpeg = image ? platform::ui::jpegData(*image, 1.0) : std::nullopt;
  // Called even when jpeg is empty, for want of an image or because encoding failed, so that the
  // completion is still answered from one place.
  ProfilePhotoTransfer::upload(change, jpeg, std::move(completionBlock));
}

void PVUtil::deleteItemsForLogoutForUser(const std::string& kuid) {
  AccountCleanup::deleteItemsForLogoutForUser(kuid);
}

void PVUtil::deleteKUIDfromKeychainList(const std::string& kuid) {
  AccountCleanup::deleteKUIDfromKeychainList(kuid);
}

void PVUtil::removePasscodeAndAuthCodes() { AccountCleanup::removePasscodeAndAuthCodes(); }

// Works by exclusion: it gathers the settings to keep and lets AccountCleanup remove the others.
// With accounts A, B and C and B leaving, the keys of A and C are kept.
void PVUtil::removeUserDefaults(const std::string& kuid) {
  std::set<std::string> othersSettings;
  const auto own = build();
  for (const auto& other : PVUserHandler::getKUIDsList().value_or(std::vector<std::string>())) {
    // The leaving account may still be on the list at this point, so it is skipped; otherwise its
    // own settings would be kept.
    if (other == kuid || !own) continue;
    for (auto& key : own->userDefaultsOfAccount(other)) othersSettings.insert(std::move(key));
  }
  AccountCleanup::removeUserDefaults(othersSettings);
}

}  // namespace keyvant
