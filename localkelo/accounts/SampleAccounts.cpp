#include "localkelo/accounts/SampleAccounts.h"

#include "localkelo/accounts/AccountsService.h"

namespace localkelo {
namespace {

const AccountSecurity kPushApproval{.mode = 1, .modePref = 0};

}  // namespace

void SampleAccounts::seed(AccountsService& service) {
  const AccountSeed accounts[] = {
      {"1001", "asha@kelo.test", {"Asha", "Rao", "Asha Rao", 1, "IN", "en", "Asia/Kolkata"}, {}, {}},
      {"1002", "ravi@kelo.test", {"Ravi", "Kumar", "Ravi Kumar", 0, "IN", "en", "Asia/Kolkata"}, {}, {}},
  };
  for (const auto& account : accounts) {
    if (!service.accounts().account(account.kuid)) service.accounts().add(account);
    service.deviceState().setSecurity(account.kuid, kPushApproval);
  }
}

}  // namespace localkelo
