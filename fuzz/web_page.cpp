// Pages a web view loads from the network or a file: markup, references and text, however broken.
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/web/HTMLPageScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::web::HTMLPageScan::scan(keyvantfuzz::textOf(data, size));
  return 0;
}
