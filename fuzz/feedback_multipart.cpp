// A feedback or attachment upload's multipart body as the local analytics server receives it.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "localkelo/analytics/MultipartBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto body = keyvantfuzz::textOf(data, size);
  const auto parsed = localkelo::MultipartBody::parse(body, "===1231231123123123===");
  for (const auto& part : parsed.parts) {
    // Every part lies inside the body and has a name.
    if (part.name.empty() || part.data.size() > size) std::abort();
  }
  // The content type's boundary is read from the same bytes.
  (void)localkelo::MultipartBody::boundaryOf(body);
  return 0;
}
