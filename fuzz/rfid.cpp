// The sign-in request a push hands the notification extension under "rfid".
#include "extension/RfidParser.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  keyvant::RfidParser::parse(keyvantfuzz::textOf(data, size));
  return 0;
}
