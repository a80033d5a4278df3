#pragma once

#include <memory>

namespace keyvant {

class PVUser;

// How a card of the accounts drawer asks the drawer to act for the card's account.
class MultiAccountsDelegate {
 public:
  virtual ~MultiAccountsDelegate() = default;

  virtual void changeCurrentAccount(const std::shared_ptr<PVUser>& user) = 0;
  virtual void showScanQR(const std::shared_ptr<PVUser>& user) = 0;
  virtual void showTOTP(const std::shared_ptr<PVUser>& user) = 0;
  // The set-up of MFA home offers, for the card's account.
  virtual void setUpMFA(const std::shared_ptr<PVUser>& user) = 0;
};

}  // namespace keyvant
