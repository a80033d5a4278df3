// A sign-in link opened in the app or a sign-in QR code the camera read.
#include "app/SignInText.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  keyvant::SignInText::parse(keyvantfuzz::textOf(data, size));
  return 0;
}
