#pragma once

#include "localkelo/StateRoom.h"
#include "localkelo/accounts/AccountStore.h"
#include "localkelo/accounts/BrowserSignIns.h"
#include "localkelo/accounts/DeviceRegistry.h"
#include "localkelo/accounts/NonceLedger.h"
#include "localkelo/accounts/RecoveryNumbers.h"
#include "localkelo/accounts/SessionStore.h"
#include "localkelo/accounts/SignInAttempts.h"
#include "localkelo/accounts/TPSecretStore.h"
#include "localkelo/accounts/TokenStore.h"

namespace localkelo {

// Everything the accounts server knows. Its handlers share it, so that a request still being
// served when the service goes away finds it alive.
struct AccountsData {
  AccountStore accounts;
  DeviceRegistry devices;
  TokenStore tokens;
  BrowserSignIns signIns;
  NonceLedger nonces;
  TPSecretStore tpSecrets;
  SignInAttempts attempts;
  RecoveryNumbers recoveryNumbers;
  SessionStore sessions;
  // What of it may still be kept for the next run.
  StateRoom room;
};

}  // namespace localkelo
