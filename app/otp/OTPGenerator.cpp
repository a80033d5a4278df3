/*
 * Turns a Base32 secret and its parameters into a one-time code. totpNow reads the clock and hands
 * whole seconds to totp, which checks the parameters, decodes the key, finds the time step and
 * passes its number to hotp for the MAC and the digits. A stage that refuses its input returns
 * nullopt, and its callers pass that on. Nothing is kept between calls.
 */
#include "app/otp/OTPGenerator.h"

#include <array>

#include "app/otp/OTPSecretKey.h"
#include "platform/crypto/Hmac.h"
#include "platform/foundation/Clock.h"

namespace keyvant {
namespace {

using platform::crypto::DigestAlgorithm;

// Indexed by the digit count, so entry 6 is 1'000'000. The table has to reach kMaximumDigits, or
// hotp would read past its end.
constexpr std::array<std::uint32_t, 9> kPowersOfTen = {1,       10,        100,        1'000,      10'000,
                                                       100'000, 1'000'000, 10'000'000, 100'000'000};

bool digitsAllowed(std::int64_t digits) {
  return digits >= OTPGenerator::kMinimumDigits && digits <= OTPGenerator::kMaximumDigits;
}

// Zero is refused because totp divides by the period.
bool periodAllowed(std::int64_t period) { return period > 0 && period <= OTPGenerator::kMaximumPeriod; }

// The counter as the eight big-endian bytes HMAC is computed over.
platform::Data counterBytes(std::uint64_t counter) {
  platform::Data bytes(8);
  for (int index = 7; index >= 0; --index) {
    bytes[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(counter & 0xFF);
    counter >>= 8;
  }
  return bytes;
}

// Rounds towards minus infinity, so a clock before 1970 still steps at the multiples.
std::int64_t floorDivide(std::int64_t dividend, std::int64_t divisor) {
  // C++ division truncates towards zero: -1 / 30 gives 0 with remainder -1, so one is taken off to
  // get step -1. Otherwise seconds -29 to 29 would share step 0.
  const std::int64_t quotient = dividend / divisor;
  return (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

std::optional<DigestAlgorithm> OTPGenerator::algorithmNamed(std::string_view name) {
  // The match is exact, so "sha1" gives no algorithm.
  if (name == "SHA1") return DigestAlgorithm::SHA1;
  if (name == "SHA256") return DigestAlgorithm::SHA256;
  if (name == "SHA512") return DigestAlgorithm::SHA512;
  if (name == "MD5") return DigestAlgorithm::MD5;
  return std::nullopt;
}

bool OTPGenerator::makesCodes(const OTPParameters& parameters) {
  return algorithmNamed(parameters.algorithm) && digitsAllowed(parameters.digits) &&
         periodAllowed(parameters.period);
}

std::optional<std::string> OTPGenerator::hotp(const platform::Data& key, std::uint64_t counter,
                                              DigestAlgorithm algorithm, std::int64_t digits) {
  // Checked here as well as in makesCodes, since hotp can be called directly and the count indexes
  // kPowersOfTen.
  if (!digitsAllowed(digits)) return std::nullopt;
  const auto mac = platform::crypto::Hmac::compute(algorithm, key, counterBytes(counter));
  if (!mac || mac->empty()) return std::nullopt;
  // Dynamic truncation: the low nibble of the last byte picks four bytes, top bit cleared. A
  // 16-byte MD5 MAC can hold fewer than four from there; the value is then made of those it holds.
  const std::size_t offset = mac->back() & 0x0F;
  std::uint32_t binary = 0;
  for (std::size_t index = offset; index < offset + 4 && index < mac->size(); ++index) {
    binary = (binary << 8) | (*mac)[index];
  }
  binary &= 0x7FFFFFFF;
  const auto width = static_cast<std::size_t>(digits);
  std::string code = std::to_string(binary % kPowersOfTen[width]);
  // The remainder has at most `width` digits, so the subtraction cannot wrap; 1234 at six digits
  // becomes "001234".
  code.insert(0, width - code.size(), '0');
  return code;
}

std::optional<std::string> OTPGenerator::totp(std::string_view secret, const OTPParameters& parameters,
                                              std::int64_t unixSeconds) {
  const auto algorithm = algorithmNamed(parameters.algorithm);
  if (!algorithm || !makesCodes(parameters)) return std::nullopt;
  const auto key = OTPSecretKey::decode(secret);
  if (!key) return std::nullopt;
  // A step before 1970 wraps to its two's complement: -1 becomes eight 0xFF bytes in the MAC
  // input.
  const auto counter = static_cast<std::uint64_t>(floorDivide(unixSeconds, parameters.period));
  return hotp(*key, counter, *algorithm, parameters.digits);
}

std::optional<std::string> OTPGenerator::totpNow(std::string_view secret, const OTPParameters& parameters) {
  const std::int64_t seconds = floorDivide(platform::Clock::current()->nowMilliseconds(), 1000);
  return totp(secret, parameters, seconds);
}

}  // namespace keyvant
