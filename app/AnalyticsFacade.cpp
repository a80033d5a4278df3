/*
 * Remembers in memory which analytics users were handed over and answers the consent query from
 * that set. A log-in records the user, then calls the stored dismiss handler with 0. One mutex
 * guards the set and the handler, a separate guard the shared instance.
 */
#include "app/AnalyticsFacade.h"

#include "app/LeavingAccount.h"
#include "app/PVEnvironment.h"
#include "platform/foundation/Guarded.h"

namespace keyvant {
namespace {

platform::Guarded<std::shared_ptr<AnalyticsFacade>>& installed() {
  static platform::Guarded<std::shared_ptr<AnalyticsFacade>> facade;
  return facade;
}

}  // namespace

std::shared_ptr<AnalyticsFacade> AnalyticsFacade::shared() {
  // Checking and creating happen under one guard, so concurrent first callers get the same
  // instance; after `setShared` with null, the next call makes a new default one.
  return installed().with([](std::shared_ptr<AnalyticsFacade>& facade) {
    if (!facade) facade = std::make_shared<AnalyticsFacade>();
    return facade;
  });
}

int AnalyticsFacade::getPrivacyStatusOfUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  const std::scoped_lock lock(mutex_);
  return usersSeen_.contains({user, baseDomain.value_or("")}) ? 0 : kNoConsentStatus;
}

void AnalyticsFacade::trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain) {
  // Stays outside the lock below, since it locks the same non-recursive mutex itself.
  setCurrentUser(user, baseDomain);
  ConsentDismissHandler handler;
  {
    const std::scoped_lock lock(mutex_);
    handler = consentDismissHandler_;
  }
  // Called on a copy after the lock is released, so a handler may call back into the facade
  // without deadlock.
  if (handler) handler(0);
}

void AnalyticsFacade::setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain) {
  const std::scoped_lock lock(mutex_);
  usersSeen_.insert({user, baseDomain.value_or("")});
}

std::optional<std::string> AnalyticsFacade::baseDomainOfAccount(const std::string& kuid) {
  return baseDomainOfLocation(LeavingAccount::dataCentreOf(kuid));
}

std::optional<std::string> AnalyticsFacade::baseDomainOfLocation(const std::optional<std::string>& location) {
  if (!location) return std::nullopt;
  return PVEnvironment::shared().analyticsBaseDomain(*location);
}

void AnalyticsFacade::setUserConsentDismissCompletionHandler(ConsentDismissHandler handler) {
  const std::scoped_lock lock(mutex_);
  consentDismissHandler_ = std::move(handler);
}

void AnalyticsFacade::setShared(std::shared_ptr<AnalyticsFacade> facade) { installed().set(std::move(facade)); }

}  // namespace keyvant
