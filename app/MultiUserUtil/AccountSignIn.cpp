/*
 * Captures an account's refresh token so that a late answer can be checked against the sign-in it
 * was requested for.
 */
#include "app/MultiUserUtil/AccountSignIn.h"

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"

namespace keyvant {

std::optional<AccountSignIn> AccountSignIn::of(const std::string& kuid) {
  auto refreshToken = PVUser(kuid).refreshToken();
  if (!refreshToken) return std::nullopt;
  return AccountSignIn(kuid, std::move(*refreshToken));
}

bool AccountSignIn::stands() const {
  // The record must still exist and the token must be equal; an absent token never equals the kept
  // one.
  return PVUserHandler::shared()->getUser(kuid_) && PVUser(kuid_).refreshToken() == refreshToken_;
}

}  // namespace keyvant
