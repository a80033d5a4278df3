#pragma once

#include <cstdint>
#include <string>

#include "search_client/Networks/KSClientAuthAdapter.h"

namespace searchkit {

// Lends the host's authentication adapter to the search client: each question goes to the adapter
// of the framework's configuration at the moment it is asked, so a later start-up's adapter takes
// over at once. Called on any thread.
class KSClientAuthImpl : public searchclient::KSClientAuthAdapter {
 public:
  // The host's answer, passed through as it comes; never answered without a configured adapter.
  void getOAuthToken(TokenCompletion completion) override;
  // The framework's current user's id; -1 when it is not a decimal number.
  std::int64_t getCurrentUserKUID() override;
  // Unchanged without a configured adapter.
  std::string getTransformedURL(const std::string& url) override;
  void checkAndLogout() override;
};

}  // namespace searchkit
