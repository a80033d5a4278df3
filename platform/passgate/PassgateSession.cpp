/*
 * Gives out access tokens from the keychain and renews them at an accounts server when they have
 * expired or a new one is demanded. Token, logout and activation requests run on one serial queue,
 * and a refresh reply is moved back to that queue before it touches the keychain. The queue is not
 * held while a request is on its way, so other work may run between sending and reply. Settings
 * have a mutex because the synchronous lookups read them on the caller's own thread. Until
 * configure() has run, token requests end in an error and lookups give nothing.
 */
#include "platform/passgate/PassgateSession.h"

#include <string_view>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/URLComponents.h"
#include "platform/passgate/PassgateError.h"

namespace platform::passgate {
namespace {

constexpr const char* kQueueLabel = "com.kelo.passgate";
constexpr std::string_view kActivationMarker = "activate_token=true";

// The slot is built on first use, so it does not depend on the order in which other files' statics
// are initialised.
platform::Guarded<std::shared_ptr<PassgateSession>>& sharedSlot() {
  static platform::Guarded<std::shared_ptr<PassgateSession>> slot;
  return slot;
}

// Puts a comma between scopes only: {"a", "b"} gives "a,b", and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& scopes) {
  std::string text;
  for (const auto& scope : scopes) text += (text.empty() ? "" : ",") + scope;
  return text;
}

// The account an activation link names, if it names one.
std::optional<std::string> linkedAccount(const std::string& url) {
  const auto components = URLComponents::make(url);
  const auto items = components ? components->queryItems() : std::nullopt;
  if (!items) return std::nullopt;
  for (const auto& item : *items) {
    // The first non-empty value wins; an item written as "kuid=" is passed over, leaving the
    // caller to fall back on another account.
    if (item.name == "kuid" && item.value && !item.value->empty()) return item.value;
  }
  return std::nullopt;
}

// The accounts server to refresh the account's grant at; absent when none is known.
std::optional<std::string> accountsServerOf(const AccountsServers& servers, const DataCentre& centre) {
  const auto& named = centre.accountsBaseURL();
  if (named && servers.trusted) {
    // What `trusted` answers is sent to, not the URL the data centre named.
    if (auto trusted = servers.trusted(*named)) return trusted;
  }
  if (servers.home.empty()) return std::nullopt;
  return servers.home;
}

}  // namespace

std::shared_ptr<PassgateSession> PassgateSession::shared() {
  return sharedSlot().with([](std::shared_ptr<PassgateSession>& instance) {
    // The check and the creation happen under the slot's lock, so callers racing on first use get
    // the same session.
    if (!instance) {
      instance = std::make_shared<PassgateSession>(PrivateTag());
    }
    return instance;
  });
}

// Work already queued holds the old session through its shared pointer and finishes with that
// session's settings.
void PassgateSession::reset() { sharedSlot().set(std::make_shared<PassgateSession>(PrivateTag())); }

PassgateSession::PassgateSession(PrivateTag) : queue_(DispatchQueue::makeSerial(kQueueLabel)) {}

void PassgateSession::configure(PassgateSettings settings) {
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
}

std::optional<PassgateSettings> PassgateSession::settings() const {
  std::lock_guard lock(mutex_);
  // A copy is returned, so the lock is released before the caller acts on it. The mutex is not
  // recursive: code holding it must not call this.
  return settings_;
}

std::optional<PassgateKeychain> PassgateSession::keychain() const {
  const auto current = settings();
  if (!current) return std::nullopt;
  // Looked up anew on each call, so a sign-in or a rotated client identifier is seen without any
  // cache to clear.
  return PassgateKeychain::locate(current->clientID);
}

void PassgateSession::token(const std::optional<std::string>& kuid, TokenHandler handler) {
  queue_->async([self = shared_from_this(), kuid, handler = std::move(handler)] {
    self->issueToken(kuid, false, handler);
  });
}

// Answers from the keychain when it can, otherwise through refresh(). The handler then hears an
// error for a refused grant and a failed request alike; stored items are left as they are.
void PassgateSession::issueToken(const std::optional<std::string>& kuid, bool forceRefresh,
                                 TokenHandler handler) {
  if (!settings()) {
    handler(std::nullopt, PassgateError::make(PassgateError::notInitialised, "Passgate is not set up"));
    return;
  }
  const auto keychain = this->keychain();
  if (!kuid || !keychain) {
    handler(std::nullopt, PassgateError::missingAccessToken());
    return;
  }
  const auto stored = keychain->accessToken(*kuid);
  // A token expiring exactly now counts as expired: with an expiry of 5000 and a clock at 5000 it
  // is refreshed, at 4999 it is returned.
  if (!forceRefresh && stored && stored->expiresAtMilliseconds > Clock::current()->nowMilliseconds()) {
    handler(stored->accessToken, std::nullopt);
    return;
  }
  refresh(*keychain, *kuid, keychain->refreshToken(*kuid), [handler](RefreshOutcome outcome) {
    if (outcome.kind == RefreshOutcome::Kind::granted) {
      handler(std::move(outcome.accessToken), std::nullopt);
    } else {
      handler(std::nullopt, std::move(outcome.error));
    }
  });
}

void PassgateSession::refresh(const PassgateKeychain& keychain, const std::string& kuid,
                              const std::optional<std::string>& refreshToken, RefreshCompletion completion) {
  const auto current = settings();
  const auto clientSecret = keychain.clientSecret(kuid);
  const auto dataCentre = keychain.dataCentre(kuid);
  const auto accountsServer =
      current && dataCentre ? accountsServerOf(current->accountsServers, *dataCentre) : std::nullopt;
  // A server is found only when settings exist, so passing this check is also what allows
  // `current` to be dereferenced below.
  if (!refreshToken || !clientSecret || !accountsServer) {
    // Nothing to get a token with: as good as a refused grant.
    completion({RefreshOutcome::Kind::refused, {}, 0, PassgateError::missingAccessToken()});
    return;
  }
  const auto stored = keychain.accessToken(kuid);
  // The key stored with the previous token is carried over; the joined scopes serve only when the
  // account has no token yet.
  const std::string scopeKey = stored ? stored->scopeKey : joined(current->scopes);
  const RefreshGrant grant{*accountsServer, keychain.clientID(), *clientSecret, *refreshToken,
                           current->scopes};
  TokenRefresh::send(grant, [self = shared_from_this(), keychain, kuid, scopeKey,
                             completion = std::move(completion)](RefreshOutcome outcome) mutable {
    // The reply arrives on the URL session's queue. Hopping back keeps the store and the
    // completion in order with the other queued work.
    self->queue_->async([keychain, kuid, scopeKey, completion = std::move(completion),
                         outcome = std::move(outcome)]() mutable {
      if (outcome.kind == RefreshOutcome::Kind::granted) {
        // The lifetime counts from when the reply is handled: a clock at 1,000,000 and a lifetime
        // of 3,600,000 give 4,600,000. The token is stored before the completion runs.
        const auto expiry = Clock::current()->nowMilliseconds() + outcome.expiresInMilliseconds;
        keychain.storeAccessToken(kuid, {scopeKey, outcome.accessToken, expiry});
      }
      completion(std::move(outcome));
    });
  });
}

void PassgateSession::checkAndLogout(const std::string& kuid, LogoutHandler handler) {
  queue_->async([self = shared_from_this(), kuid, handler = std::move(handler)] {
    if (!self->settings()) {
      handler(false);
      return;
    }
    const auto keychain = self->keychain();
    if (!keychain) {
      // Nothing of any account is stored: this one has no token to come back to.
      handler(true);
      return;
    }
    // The verdict is on the sign-in whose grant is tried: one made since (the account signed in
    // again while the refusal was on its way) stands, with all it keeps.
    const auto checked = keychain->refreshToken(kuid);
    self->refresh(*keychain, kuid, checked, [keychain, kuid, checked, handler](RefreshOutcome outcome) {
      // Missing credentials also arrive as refused, so an account without a refresh token, client
      // secret or accounts server is dropped with no request sent. A failed request proves nothing
      // and keeps the account.
      if (outcome.kind != RefreshOutcome::Kind::refused) return handler(false);
      const auto now = keychain->refreshToken(kuid);
      // Read again because the keychain may have changed during the request: "A" checked and "B"
      // found means a newer sign-in, which stays. Finding none does not stop the logout.
      if (now && now != checked) return handler(false);
      keychain->dropAccount(kuid);
      handler(true);
    });
  });
}

std::optional<std::map<std::string, std::string>> PassgateSession::dataCentreInfo(const std::string& kuid) const {
  const auto keychain = this->keychain();
  const auto location = keychain ? keychain->location(kuid) : std::nullopt;
  if (!location) return std::nullopt;
  return std::map<std::string, std::string>{{"location", *location}};
}

std::optional<std::string> PassgateSession::transformedURL(const std::string& url,
                                                           const std::optional<std::string>& kuid) const {
  if (!kuid) return std::nullopt;
  const auto keychain = this->keychain();
  const auto dataCentre = keychain ? keychain->dataCentre(*kuid) : std::nullopt;
  if (!dataCentre) return std::nullopt;
  return dataCentre->transform(url);
}

void PassgateSession::enhanceScopes(TokenHandler handler) {
  queue_->async([self = shared_from_this(), handler = std::move(handler)] {
    const auto keychain = self->keychain();
    // Forced, so a stored token that has not expired is not handed back.
    self->issueToken(keychain ? keychain->lastSignedInAccount() : std::nullopt, true, handler);
  });
}

bool PassgateSession::handleURL(const std::string& url) {
  // The return value says only whether the link is an activation link; the refresh runs later and
  // its result is not reported.
  if (url.find(kActivationMarker) == std::string::npos) return false;
  queue_->async([self = shared_from_this(), url] {
    auto kuid = linkedAccount(url);
    if (!kuid) {
      const auto keychain = self->keychain();
      if (keychain) kuid = keychain->lastSignedInAccount();
    }
    // The activated grant takes effect with a fresh token; nobody waits for it.
    self->issueToken(kuid, true, [](std::optional<std::string>, std::optional<Error>) {});
  });
  return true;
}

void PassgateSession::clearForFirstLaunch() { PassgateKeychain::clearAll(); }

}  // namespace platform::passgate
