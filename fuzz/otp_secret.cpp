// A secret of another service as typed or scanned, with the code rules an entry may carry.
#include <cstdlib>

#include "app/otp/OTPGenerator.h"
#include "app/otp/OTPSecretKey.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes pick the digits and the period; the rest is the secret.
  const keyvant::OTPParameters parameters{"SHA1", 5 + data[0] % 5,
                                          static_cast<std::int64_t>(data[1]) * 2 - 10};
  const auto secret = keyvantfuzz::textOf(data + 2, size - 2);
  const auto code = keyvant::OTPGenerator::totp(secret, parameters, 1'700'000'000);
  if (code && (static_cast<std::int64_t>(code->size()) != parameters.digits ||
               !keyvant::OTPSecretKey::decode(secret))) {
    std::abort();
  }
  return 0;
}
