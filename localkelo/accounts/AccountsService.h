#pragma once

#include <functional>
#include <memory>

#include "localkelo/StateRoom.h"
#include "localkelo/accounts/AccountStore.h"
#include "localkelo/accounts/BrowserSignIns.h"
#include "localkelo/accounts/DeviceRegistry.h"
#include "localkelo/accounts/DeviceState.h"
#include "localkelo/accounts/RecoveryNumbers.h"
#include "localkelo/accounts/SessionStore.h"
#include "localkelo/accounts/SignInAttempts.h"
#include "localkelo/accounts/TPSecretStore.h"
#include "localkelo/accounts/TokenStore.h"

namespace localkelo {

class Server;
struct AccountsData;

// The accounts server's endpoints and the state they serve, which tests seed and read.
class AccountsService {
 public:
  explicit AccountsService(Server& server);
  ~AccountsService();
  AccountsService(const AccountsService&) = delete;
  AccountsService& operator=(const AccountsService&) = delete;

  AccountStore& accounts();
  TokenStore& tokens();
  // Each account's backed-up secret list, as the phones uploaded it, and its sync flag.
  TPSecretStore& tpSecrets();
  const DeviceRegistry& devices() const;
  // The browser sign-ins: which account signs in next, and how the grant's secrets travel.
  BrowserSignIns& signIns();
  // Registers the device and opens the paths that carry its token.
  void registerDevice(const DeviceSeed& device);
  // Puts back a device registered in an earlier run, and opens its paths.
  void restoreDevice(const RegisteredDevice& device);
  DeviceState& deviceState();
  // The sign-in attempts the page started, and how the phones answered them.
  SignInAttempts& attempts();
  // Every account's recovery numbers, and the codes the text messages carried.
  const RecoveryNumbers& recoveryNumbers() const;
  // Lets anyone who asks read the text messages over "GET /texts": only for a process that stands
  // in for the phones the texts go to, as the device shell's embedded servers do.
  void serveTexts();
  // Hands each text message to `listener` as it goes out, on a server thread.
  void onTextSent(std::function<void(const TextMessage&)> listener);
  // Keeps the number and opens its paths; its code counts as sent now unless `guesses` (kept from
  // an earlier run) says when it went out.
  void addRecoveryNumber(RecoveryNumber number, std::optional<RecoveryNumbers::CodeGuesses> guesses = std::nullopt);
  // Puts back the text messages sent in an earlier run.
  void restoreTexts(std::vector<TextMessage> texts);
  // The accounts' active sessions.
  const SessionStore& sessions() const;
  // Keeps the session and opens its sign-out path.
  void addSession(ActiveSession session);
  // The room for what the server keeps for its next run, which its controls refuse to pass.
  StateRoom& stateRoom();

 private:
  Server& server_;
  std::shared_ptr<AccountsData> data_;
  std::shared_ptr<DeviceState> deviceState_ = std::make_shared<DeviceState>();
};

}  // namespace localkelo
