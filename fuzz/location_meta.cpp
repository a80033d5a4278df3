// The "X-Location-Meta" header of the sign-in exchange: the Base64 of each data centre's accounts
// server and hosts, kept at sign-in and read whenever a request goes to the account's data centre.
// The input is read both as the header's text and as the JSON it carries.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/Base64.h"
#include "platform/passgate/DataCentre.h"

namespace {

void readAsMeta(const platform::Data& meta) {
  for (const char* location : {"us", "eu", "in", ""}) {
    const auto centre = platform::passgate::DataCentre::make(location, meta);
    if (!centre) continue;
    for (const char* url : {"https://accounts.kelo.test/oauth/v2/token", "https://search.kelo.test/v1/search?q=a",
                            "not a url"}) {
      const auto transformed = centre->transform(url);
      if (transformed && transformed->empty()) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto decoded = platform::Base64::decode(std::string(keyvantfuzz::textOf(data, size)))) readAsMeta(*decoded);
  readAsMeta(keyvantfuzz::dataOf(data, size));
  return 0;
}
