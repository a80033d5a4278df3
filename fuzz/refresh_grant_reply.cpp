// The accounts server's reply to a refresh grant, which gives the account's next access token and
// how long it lives. The first byte picks the reply's status, the rest is its body.
#include <array>
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/passgate/TokenRefresh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::array kStatuses = {200, 400, 401, 404, 500};
  const auto body = size > 1 ? std::optional(keyvantfuzz::dataOf(data + 1, size - 1)) : std::nullopt;
  using Kind = platform::passgate::RefreshOutcome::Kind;
  const auto outcome = platform::passgate::TokenRefresh::outcomeOf(body, kStatuses[data[0] % kStatuses.size()]);
  switch (outcome.kind) {
    case Kind::granted:
      // A token that lives a while, whose expiry the clock can hold.
      if (outcome.error || outcome.expiresInMilliseconds < 0 ||
          outcome.expiresInMilliseconds > platform::passgate::TokenRefresh::kLongestLifetimeMilliseconds) {
        std::abort();
      }
      break;
    case Kind::refused:
    case Kind::failed:
      if (!outcome.error || !outcome.accessToken.empty()) std::abort();
      break;
  }
  return 0;
}
