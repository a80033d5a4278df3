#pragma once

#include <memory>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsData.h"
#include "localkelo/accounts/SignInAttempts.h"

namespace localkelo {

// The sign-in page's side of a sign-in elsewhere, without credentials (the page stands for the
// person at the browser):
// - POST "/signin/attempt" {"kuid", "road": "push"|"qr"|"totp"|"link"|"service", optional
//   "token_id", "city", "browser", "os", "push" (false: no sign-in push), and for "service" "app",
//   "label", "secret", "algorithm", "digits", "period"} starts an attempt of a known account and
//   pushes it to each phone the account registered (not for a link); answers {"token_id"} and, for
//   QR and link, the "text" the page shows: "code=<token id>&url=<base URL>&kuid=<KUID>".
// - GET "/signin/attempt?token_id=ID": the attempt and its answer.
// - POST "/signin/attempt/code" {"token_id", "code"}: a TOTP code of one of the account's devices,
//   typed on the page, answers a pending TOTP attempt.
// And, only where the process serving it stands in for the phones too (serveTexts):
// - GET "/texts": the text messages the server sent, oldest first, as {"texts": [{"number",
//   "text"}]}, as the phones they went to received them.
class SignInAttemptEndpoints {
 public:
  static constexpr const char* kAttemptPath = "/signin/attempt";
  static constexpr const char* kCodePath = "/signin/attempt/code";
  static constexpr const char* kTextsPath = "/texts";

  static void install(Server& server, std::shared_ptr<AccountsData> data);
  // The reply to an answer of an attempt refused: 400 with code "Z156" for an attempt answered
  // before, whose notifications a phone may clear, else "Z151".
  static Response refused(const SignInAttempts::Refusal& refusal);
  static void serveTexts(Server& server, std::shared_ptr<AccountsData> data);
};

}  // namespace localkelo
