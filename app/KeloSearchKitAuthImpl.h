#pragma once

#include <string>

#include "search_ui/KOSAuthAdapter.h"

namespace keyvant {

// The search framework's questions about the signed-in account, answered from the current account
// and the single-sign-on framework. Holds nothing: an account switch counts from the next question.
class KeloSearchKitAuthImpl : public searchkit::KOSAuthAdapter {
 public:
  // The current account's access token; answered on the single-sign-on framework's thread. A
  // failure is checked as the app's own requests check theirs, and may sign the account out.
  void getOAuthToken(TokenCompletion completion) override;
  // Empty texts without a current account; the photo address is always empty.
  searchkit::KOSCurrentUser getCurrentUser() override;
  // The URL for the signed-in account's data centre; unchanged when there is no rewrite.
  std::string getTransformedURL(const std::string& url) override;
  // A search request refused for its token: checked and ended as the app's own refused requests
  // are, the account signed out when the single-sign-on framework confirms the session is dead.
  // Returns at once; called on whatever thread the refusal came on.
  void checkAndLogout() override;
};

}  // namespace keyvant
