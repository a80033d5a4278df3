#include "localkelo/accounts/SampleAccounts.h"

#include "localkelo/accounts/AccountsService.h"

namespace localkelo {
namespace {

// Each account's own TOTP secret, for the code the phone shows for a sign-in elsewhere.
const AccountSecurity kPushApproval{
    .mode = 1, .modePref = 0, .totpSecret = "KRSXG5CTMVRXEZLUKN2XAZLSKNSWG4TF"};
// Approvals of this account wait for the phone's owner check.
const AccountSecurity kPushApprovalWithOwnerCheck{
    .mode = 1, .modePref = 0, .bioType = 2, .totpSecret = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ"};

}  // namespace

void SampleAccounts::seed(AccountsService& service) {
  const AccountSeed accounts[] = {
      {"1001", "asha@kelo.test", {"Asha", "Rao", "Asha Rao", 1, "IN", "en", "Asia/Kolkata"}, {}, {}},
      {"1002", "ravi@kelo.test", {"Ravi", "Kumar", "Ravi Kumar", 0, "IN", "en", "Asia/Kolkata"}, {}, {}},
      // No MFA mode yet: the phone offers to set it up.
      {"1003", "mira@kelo.test", {"Mira", "Shah", "Mira Shah", 1, "IN", "en", "Asia/Kolkata"}, {}, {}},
  };
  for (const auto& account : accounts) {
    if (!service.accounts().account(account.kuid)) service.accounts().add(account);
  }
  service.deviceState().setSecurity("1001", kPushApproval);
  service.deviceState().setSecurity("1002", kPushApprovalWithOwnerCheck);
  // The passwords a password change checks, and Asha's verified recovery numbers.
  for (const auto& account : accounts) {
    if (!service.accounts().password(account.kuid)) {
      service.accounts().setPassword(account.kuid, account.profile.firstName + "-password");
    }
  }
  if (service.recoveryNumbers().verified("1001").empty()) {
    service.addRecoveryNumber({"1001", "+91 98450 00001", "IN", "em-asha-1", "dg-asha-1", "", true});
    service.addRecoveryNumber({"1001", "+91 98450 00002", "IN", "em-asha-2", "dg-asha-2", "", true});
  }
}

}  // namespace localkelo
