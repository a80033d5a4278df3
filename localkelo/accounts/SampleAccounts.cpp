#include "localkelo/accounts/SampleAccounts.h"

#include <cstddef>
#include <cstdint>

#include "localkelo/accounts/AccountsService.h"

namespace localkelo {
namespace {

// Asha Rao prefers scanning the sign-in page's QR code.
const AccountSecurity kQRApproval{.mode = 1, .modePref = 1};
// Approvals of this account wait for the phone's owner check.
const AccountSecurity kPushApprovalWithOwnerCheck{.mode = 1, .modePref = 0, .bioType = 2};

// Small PNG photos of one colour each.
const std::uint8_t kAshaPhoto[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x88, 0x69, 0x3e, 0x8b, 0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0xb2, 0xef, 0x6b, 0x01, 0x92, 0x1c, 0x88, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const std::uint8_t kRaviPhoto[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0x71, 0x52, 0x0f, 0x2b, 0x62, 0x18, 0x5a, 0x12, 0x00, 0x8d, 0x18, 0x7b, 0xc1, 0x30, 0xb8, 0x98, 0x1a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

platform::Data photoOf(const std::uint8_t* bytes, std::size_t size) { return {bytes, bytes + size}; }

}  // namespace

void SampleAccounts::seed(AccountsService& service) {
  const AccountSeed accounts[] = {
      {"1001", "asha@kelo.test", {"Asha", "Rao", "Asha Rao", 1, "IN", "en", "Asia/Kolkata"}, {},
       photoOf(kAshaPhoto, sizeof(kAshaPhoto))},
      {"1002", "ravi@kelo.test", {"Ravi", "Kumar", "Ravi Kumar", 0, "IN", "en", "Asia/Kolkata"}, {},
       photoOf(kRaviPhoto, sizeof(kRaviPhoto))},
      // No MFA mode yet: the phone offers to set it up.
      {"1003", "mira@kelo.test", {"Mira", "Shah", "Mira Shah", 1, "IN", "en", "Asia/Kolkata"}, {}, {}},
  };
  for (const auto& account : accounts) {
    if (!service.accounts().account(account.kuid)) service.accounts().add(account);
  }
  // A mode the phone changed in an earlier run stays as it left it.
  for (const auto& [kuid, security] : {std::pair{"1001", kQRApproval}, std::pair{"1002", kPushApprovalWithOwnerCheck}}) {
    if (!service.deviceState().ownSecurity(kuid)) service.deviceState().setSecurity(kuid, security);
  }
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
