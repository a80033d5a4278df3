// The store-review rule book as the analytics server sends it: read, and written back when read.
#include <optional>
#include <string>

#include "KAnalytics/common/Modal/SRModel.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<platform::Error> error;
  const auto model = kanalytics::SRModelFromData(std::string(keyvantfuzz::textOf(data, size)), error);
  if (model) kanalytics::SRModelToData(*model, error);
  return 0;
}
