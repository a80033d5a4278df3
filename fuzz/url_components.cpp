// URLs and their components from outside, and percent-decoding.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"

// Most results are dropped, as those calls are there only to run the code; only the round trip
// below is checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = keyvantfuzz::textOf(data, size);
  if (const auto url = platform::URL::make(text)) {
    url->host();
    url->path();
  }
  if (auto components = platform::URLComponents::make(text)) {
    components->host();
    components->path();
    components->queryItems();
    components->fragment();
    components->url();
  }
  platform::PercentEncoding::decodeBytes(text);
  platform::PercentEncoding::decodeOrKeep(text);
  // Decoding undoes encoding.
  if (const auto decoded = platform::PercentEncoding::decode(text)) {
    // The decoded values are compared, not the texts, since the input may escape more than needed.
    // "%2541" decodes to "%41"; were its percent sign left bare here, the second decode would give
    // "A" and abort.
    const auto encoded = platform::PercentEncoding::encode(*decoded, platform::CharacterSet::urlQueryAllowed());
    if (platform::PercentEncoding::decode(encoded) != decoded) std::abort();
  }
  return 0;
}
