#pragma once

namespace localkelo {

class AccountsService;

// The accounts a person signing in by hand meets, in the device shell's embedded servers and in
// the localkelo executable alike: Asha Rao, then Ravi Kumar, both approving sign-ins by push; Ravi's
// approvals wait for the owner check.
class SampleAccounts {
 public:
  // Adds those the server does not know yet (one kept from an earlier run stays as it is) and
  // sets their sign-in security.
  static void seed(AccountsService& service);
};

}  // namespace localkelo
