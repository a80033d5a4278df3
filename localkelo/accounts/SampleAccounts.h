#pragma once

namespace localkelo {

class AccountsService;

// The accounts a person signing in by hand meets, in the device shell's embedded servers and in
// the localkelo executable alike: Asha Rao, then Ravi Kumar, both approving sign-ins by push; Ravi's
// approvals wait for the owner check.
class SampleAccounts {
 public:
  // Adds those the server does not know yet and sets the sign-in security of those that have none;
  // what was kept from an earlier run stays as it is.
  static void seed(AccountsService& service);
};

}  // namespace localkelo
