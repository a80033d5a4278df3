#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/DigestAlgorithm.h"
#include "platform/foundation/Data.h"

namespace keyvant {

// How a secret's codes are made; the defaults are those of an entry that says nothing.
struct OTPParameters {
  std::string algorithm = "SHA1";
  std::int64_t digits = 6;
  std::int64_t period = 30;
};

// HOTP (RFC 4226) and TOTP (RFC 6238, T0 = 0). A code is made only for the algorithms "SHA1",
// "SHA256", "SHA512" and "MD5", 6 to 8 digits and a period over 0 and at most 300 seconds, and
// only from a secret that gives a key (OTPSecretKey); otherwise there is no code.
class OTPGenerator {
 public:
  static constexpr std::int64_t kMinimumDigits = 6;
  static constexpr std::int64_t kMaximumDigits = 8;
  static constexpr std::int64_t kMaximumPeriod = 300;

  static std::optional<platform::crypto::DigestAlgorithm> algorithmNamed(std::string_view name);
  // Whether codes can be made with these: a known algorithm, digits and period in range.
  static bool makesCodes(const OTPParameters& parameters);

  // The zero-padded decimal code of one counter value.
  static std::optional<std::string> hotp(const platform::Data& key, std::uint64_t counter,
                                         platform::crypto::DigestAlgorithm algorithm, std::int64_t digits);
  // The code of the time step holding `unixSeconds`, counted in 64 bits.
  static std::optional<std::string> totp(std::string_view secret, const OTPParameters& parameters,
                                         std::int64_t unixSeconds);
  // The code for the current time of platform::Clock.
  static std::optional<std::string> totpNow(std::string_view secret, const OTPParameters& parameters = {});
};

}  // namespace keyvant
