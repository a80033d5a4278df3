/*
 * Checks one-time codes at three levels: a raw key with a counter, a text secret with an explicit
 * time, and a text secret with the fixture's clock. The levels are tied together by shared values,
 * so the counter 1 code returns as the code at 59 seconds, and the clock-driven code must equal
 * the one for the same explicit second. Codes are compared as strings, which makes leading zeros
 * count, and refused input must give no value at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/otp/OTPGenerator.h"
#include "app/otp/OTPSecretKey.h"
#include "platform/foundation/Clock.h"
#include "tests/app/authenticator/OTPSeeds.h"
#include "tests/support/PlatformFixture.h"

namespace {

using keyvant::OTPGenerator;
using keyvant::OTPParameters;
using platform::crypto::DigestAlgorithm;

using authenticatortest::kSeed20;
using authenticatortest::kSeed32;
using authenticatortest::kSeed64;

// The key as raw bytes, since hotp takes decoded bytes while totp takes the secret as text and
// decodes it.
platform::Data seed20() { return platform::dataFromString("12345678901234567890"); }

TEST(OTPGeneratorTest, HOTPGivesTheCountersValuesZeroPadded) {
  const std::vector<std::string> expected = {"755224", "287082", "359152", "969429", "338314",
                                             "254676", "287922", "162583", "399871", "520489"};
  for (std::uint64_t counter = 0; counter < expected.size(); ++counter) {
    EXPECT_EQ(OTPGenerator::hotp(seed20(), counter, DigestAlgorithm::SHA1, 6), expected[counter]) << counter;
  }
}

// MD5's 16-byte MAC: an offset past byte 12 takes the bytes that are left (cross-checked with a
// generalised script over the platform's HMAC).
TEST(OTPGeneratorTest, HOTPWithMD5TakesTheBytesLeftAfterALateOffset) {
  // Offset 15 leaves one byte, which becomes the low end of the number: 0xEF is 239, padded to
  // eight digits. Its top bit survives, so the byte must not be treated as the leading one of
  // four. Offset 14 below leaves 0x7E7E, which is 32382.
  EXPECT_EQ(OTPGenerator::hotp(seed20(), 0, DigestAlgorithm::MD5, 8), "00000239");  // offset 15
  EXPECT_EQ(OTPGenerator::hotp(seed20(), 13, DigestAlgorithm::MD5, 6), "032382");   // offset 14
  EXPECT_EQ(OTPGenerator::hotp(seed20(), 1, DigestAlgorithm::MD5, 8), "78532013");  // offset 0
}

struct TimeCase {
  std::int64_t unixSeconds;
  std::string secret;
  std::string algorithm;
  std::int64_t digits;
  std::string code;
};

TEST(OTPGeneratorTest, TOTPMatchesThePublishedTimesIn64Bits) {
  // With a period of 30, second 59 is counter 1. 1111111109 and 1111111111 lie on either side of a
  // step, giving counters 37037036 and 37037037. 20000000000 doesn't fit in 32 bits although its
  // counter, 666666666, does, so narrowing the time before dividing would show here.
  const std::vector<TimeCase> cases = {
      {59, kSeed20, "SHA1", 8, "94287082"},
      {59, kSeed32, "SHA256", 8, "46119246"},
      {59, kSeed64, "SHA512", 8, "90693936"},
      {1111111109, kSeed20, "SHA1", 8, "07081804"},
      {1111111109, kSeed32, "SHA256", 8, "68084774"},
      {1111111109, kSeed64, "SHA512", 8, "25091201"},
      {1111111111, kSeed20, "SHA1", 8, "14050471"},
      {1111111111, kSeed32, "SHA256", 8, "67062674"},
      {1111111111, kSeed64, "SHA512", 8, "99943326"},
      {1234567890, kSeed20, "SHA1", 8, "89005924"},
      {1234567890, kSeed32, "SHA256", 8, "91819424"},
      {1234567890, kSeed64, "SHA512", 8, "93441116"},
      {2000000000, kSeed20, "SHA1", 8, "69279037"},
      {2000000000, kSeed32, "SHA256", 8, "90698825"},
      {2000000000, kSeed64, "SHA512", 8, "38618901"},
      {20000000000, kSeed20, "SHA1", 8, "65353130"},
      {20000000000, kSeed32, "SHA256", 8, "77737706"},
      {20000000000, kSeed64, "SHA512", 8, "47863826"},
      // Six digits are the last six of eight, leading zero kept.
      {1111111109, kSeed20, "SHA1", 6, "081804"},
      {20000000000, kSeed64, "SHA512", 6, "863826"},
      {1111111109, kSeed20, "SHA1", 7, "7081804"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(
        OTPGenerator::totp(testCase.secret, {testCase.algorithm, testCase.digits, 30}, testCase.unixSeconds),
        testCase.code)
        << testCase.algorithm << " at " << testCase.unixSeconds;
  }
}

TEST(OTPGeneratorTest, GivesNoCodeOutsideTheRules) {
  // Digits just outside 6 to 8, periods outside 1 to 300 seconds, and algorithm names that aren't
  // matched exactly, case included.
  const std::vector<OTPParameters> refused = {
      {"SHA1", 5, 30},  {"SHA1", 9, 30}, {"SHA1", 6, 0},    {"SHA1", 6, -30},
      {"SHA1", 6, 301}, {"sha1", 6, 30}, {"SHA224", 6, 30}, {"", 6, 30},
  };
  for (const auto& parameters : refused) {
    EXPECT_EQ(OTPGenerator::totp(kSeed20, parameters, 59), std::nullopt)
        << parameters.algorithm << " " << parameters.digits << " " << parameters.period;
  }
  // Both ends of the period range are themselves accepted.
  EXPECT_TRUE(OTPGenerator::totp(kSeed20, {"MD5", 6, 300}, 59));
  EXPECT_TRUE(OTPGenerator::totp(kSeed20, {"SHA1", 6, 1}, 59));
}

TEST(OTPGeneratorTest, SecretsDecodeLeniently) {
  const auto code = OTPGenerator::totp(kSeed20, {}, 59);
  // Stops here on a mismatch, because the loop compares against this value and would prove nothing
  // if it were empty. The default parameters give the six-digit SHA1 code for counter 1.
  ASSERT_EQ(code, "287082");
  for (const std::string secret :
       {"gezdgnbvgy3tqojqgezdgnbvgy3tqojq", "GEZD GNBV-GY3T QOJQ-gezd gnbv gy3t qojq",
        "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ========"}) {
    EXPECT_EQ(OTPGenerator::totp(secret, {}, 59), code) << secret;
  }
  // Padding is optional; a short last group keeps only whole bytes.
  EXPECT_EQ(keyvant::OTPSecretKey::decode("MZXW6"), platform::dataFromString("foo"));
  // Five characters carry 25 bits: three whole bytes, and one bit that is dropped.
  EXPECT_EQ(keyvant::OTPSecretKey::decode("mzxw6==="), platform::dataFromString("foo"));
  // One character holds 5 bits, too few for a key byte: no key, where an empty one would give codes.
  EXPECT_EQ(keyvant::OTPSecretKey::decode("AB"), platform::Data{0});
  // Spaces and hyphens are skipped, but tabs and underscores are refused, as are 1 and 8, which
  // base32 lacks, and padding followed by more characters. What remains after skipping must still
  // hold at least two characters.
  for (const std::string secret : {"", "   ", " - -", "====", "A", "z=======", " Q - ", "GEZ1GNBV",
                                   "GEZDGNB8", "GEZA=GEZ", "GEZ_DGNBV", "GEZ\tDGNB"}) {
    EXPECT_EQ(keyvant::OTPSecretKey::decode(secret), std::nullopt) << '"' << secret << '"';
    EXPECT_EQ(OTPGenerator::totp(secret, {}, 59), std::nullopt) << '"' << secret << '"';
  }
}

class OTPGeneratorClockTest : public testsupport::PlatformFixture {};

TEST_F(OTPGeneratorClockTest, TheCodeChangesAtEachMultipleOfThePeriod) {
  for (const std::int64_t period : {30, 60}) {
    // Starts exactly on a step: for 30 this is second 1111111110. The clock then moves to the
    // step's last millisecond, where the code must hold, and one more millisecond begins the next
    // step.
    clock->setMilliseconds(period * 37'037'037LL * 1000);
    const auto first = OTPGenerator::totpNow(kSeed20, {"SHA1", 6, period});
    clock->advance(std::chrono::milliseconds(period * 1000 - 1));
    EXPECT_EQ(OTPGenerator::totpNow(kSeed20, {"SHA1", 6, period}), first) << period;
    clock->advance(std::chrono::milliseconds(1));
    const auto next = OTPGenerator::totpNow(kSeed20, {"SHA1", 6, period});
    EXPECT_NE(next, first) << period;
    EXPECT_EQ(next, OTPGenerator::totp(kSeed20, {"SHA1", 6, period}, period * 37'037'038LL));
  }
}

}  // namespace
