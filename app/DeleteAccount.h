#pragma once

#include <memory>

namespace keyvant {

class PVUser;

// Whoever signs an account out when a row of the account list asks for it.
class DeleteAccount {
 public:
  virtual ~DeleteAccount() = default;

  virtual void deleteAccount(const std::shared_ptr<PVUser>& user) = 0;
};

}  // namespace keyvant
