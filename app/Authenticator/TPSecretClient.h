#pragma once

#include <nlohmann/json_fwd.hpp>

#include "app/PVNetworkManager.h"

namespace keyvant {

struct SyncAccount;

// The requests to an account's secret store on its own accounts server. Each carries the account's
// access token and is signed with its device record; a change goes under the account's
// ChangesUnderWay::syncedCodes change. The completion comes once, on the main queue, with the
// account: with the server's answer while the account is still signed in as it was when asked,
// else with the error of an account no longer signed in, whatever the server did.
class TPSecretClient {
 public:
  using Completion = PVNetworkManager::AccountCompletion;
  using Change = ChangesUnderWay::Change;

  // The server's message when the account holds no list.
  static constexpr const char* kNoListMessage = "Requested data not exists";

  // A reply without its "tpsecret" list completes with ReplyMember's error.
  static void fetch(const SyncAccount& account, Completion completion);
  // Replaces the server's whole list with `records`.
  static void upload(Change& change, const SyncAccount& account, const nlohmann::json& records,
                     Completion completion);
  // Sent as the texts "true" and "false".
  static void setSyncEnabled(Change& change, const SyncAccount& account, bool enabled, Completion completion);
  static void deleteAll(Change& change, const SyncAccount& account, Completion completion);

  static bool isNoListAnswer(const std::optional<platform::Error>& error);
  // What a request of an account that has left the phone since it was asked ends with: a refused
  // session, which no screen says again.
  static platform::Error accountLeft();
};

}  // namespace keyvant
