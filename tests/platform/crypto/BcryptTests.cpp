/*
 * Checks that Bcrypt hashes verify, that published hashes are accepted, and that unusable input is
 * refused. A hash string carries its own prefix, cost and salt, so verify needs just the password
 * and that string. The two calls refuse differently: hash returns an empty optional, while verify
 * returns false, the same answer as for a wrong password.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "platform/crypto/Bcrypt.h"

using platform::crypto::Bcrypt;
using Variant = platform::crypto::Bcrypt::Variant;

namespace {

// The lowest cost keeps these tests fast; the cost does not change what is being checked.
constexpr int kTestCost = Bcrypt::kMinimumCost;

// Published crypt_blowfish vectors; the last one shows that bytes after the 72nd are ignored.
const std::string kLongPassword =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789chars after 72 are ignored";
// Other tests use entries 0 and 3 by index, so entry 3 has to remain the long password.
const std::pair<std::string, std::string> kKnownHashes[] = {
    {"U*U", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW"},
    {"U*U*", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.VGOzA784oUp/Z0DY336zx7pLYAy0lwK"},
    {"U*U*U", "$2a$05$XXXXXXXXXXXXXXXXXXXXXOAcXxm9kjPGEMsLznoKqmqw7tc8WCx4a"},
    {kLongPassword, "$2a$05$abcdefghijklmnopqrstuu5s2v8.iXieOjg/.AySBTTZIIVFJeBui"},
    // "$2b$" hashes equal "$2a$" ones for passwords like these.
    {"U*U", "$2b$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW"},
};

}  // namespace

TEST(Bcrypt, HashesThenVerifiesWithEitherPrefix) {
  for (const auto& [variant, prefix] :
       {std::pair{Variant::Prefix2b, "$2b$04$"}, std::pair{Variant::Prefix2a, "$2a$04$"}}) {
    const auto hash = Bcrypt::hash("correct horse", kTestCost, variant);
    ASSERT_TRUE(hash.has_value()) << prefix;
    // Seven characters of prefix and cost, 22 of salt and 31 of digest.
    EXPECT_EQ(hash->size(), 60u);
    EXPECT_TRUE(hash->starts_with(prefix)) << *hash;
    EXPECT_TRUE(Bcrypt::verify("correct horse", *hash)) << *hash;
    // The trailing space counts: passwords are not trimmed.
    EXPECT_FALSE(Bcrypt::verify("correct horse ", *hash)) << *hash;
    EXPECT_FALSE(Bcrypt::verify("", *hash)) << *hash;
  }
}

TEST(Bcrypt, DefaultsToPrefix2bAndCostTen) {
  const auto hash = Bcrypt::hash("secret");
  ASSERT_TRUE(hash.has_value());
  // Cost is a power of two, so the default runs 2^10 rounds, 64 times the 2^4 of the test cost.
  EXPECT_TRUE(hash->starts_with("$2b$10$")) << *hash;
}

TEST(Bcrypt, SaltsEveryHashAfresh) {
  const auto first = Bcrypt::hash("secret", kTestCost);
  const auto second = Bcrypt::hash("secret", kTestCost);
  ASSERT_TRUE(first && second);
  // Equal passwords give different strings, so a password can be checked only through verify, not
  // by hashing it again and comparing.
  EXPECT_NE(*first, *second);
}

TEST(Bcrypt, VerifiesPublishedHashes) {
  for (const auto& [password, hash] : kKnownHashes) {
    EXPECT_TRUE(Bcrypt::verify(password, hash)) << hash;
    // The extra character goes in front because one appended to the long password would fall after
    // byte 72 and still match.
    EXPECT_FALSE(Bcrypt::verify("x" + password, hash)) << hash;
  }
}

TEST(Bcrypt, IgnoresBytesAfterTheSeventySecond) {
  const std::string first72(kLongPassword, 0, Bcrypt::kMaximumPasswordLength);
  EXPECT_TRUE(Bcrypt::verify(first72, kKnownHashes[3].second));
  // One byte fewer must fail, which shows that the 72nd byte itself still counts.
  EXPECT_FALSE(Bcrypt::verify(first72.substr(0, 71), kKnownHashes[3].second));

  // Longer than the crypt library takes at once: still hashed on its first 72 bytes.
  const std::string veryLong(1000, 'p');
  const auto hash = Bcrypt::hash(veryLong, kTestCost);
  ASSERT_TRUE(hash.has_value());
  EXPECT_TRUE(Bcrypt::verify(veryLong.substr(0, 72), *hash));
}

TEST(Bcrypt, RefusesCostsOutsideTheAllowedRange) {
  // 3 and 32 lie just outside the accepted range of 4 to 31.
  for (const int cost : {-1, 0, 3, 32, 100}) EXPECT_FALSE(Bcrypt::hash("secret", cost).has_value()) << cost;
}

// A NUL would end the password early for the crypt library, so "a\0b" would match "a".
TEST(Bcrypt, RefusesPasswordsWithANulByte) {
  // The explicit length keeps all three bytes; without it the string would end at the NUL and be
  // plain "a".
  const std::string withNul("a\0b", 3);
  EXPECT_FALSE(Bcrypt::hash(withNul, kTestCost).has_value());
  const auto hashOfA = Bcrypt::hash("a", kTestCost);
  ASSERT_TRUE(hashOfA.has_value());
  EXPECT_FALSE(Bcrypt::verify(withNul, *hashOfA));
}

TEST(Bcrypt, RejectsMalformedStoredHashes) {
  const std::string good = kKnownHashes[0].second;
  std::string withNul = good;
  // Position 20 is inside the salt and the length stays 60, so a length check alone cannot catch
  // this one.
  withNul[20] = '\0';
  const std::string malformed[] = {
      "",
      "*0",
      "*1",
      "$2b$",
      good.substr(0, 59),
      good + "C",
      "$2x$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",
      "$2y$5$CCCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",
      "$2a$03$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",
      "$2a$32$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",
      "$2a$0x$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",
      "$2a$05$CCCCCCCCCCCCCCCCCCCC!.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",
      "$2a$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOe=",
      withNul,
      "$1$saltsalt$qjXMvbEw8oaL.CzflDugX/",
  };
  // "U*U" is the password that fits the unaltered hash, so a parser that overlooked the damage
  // could return true here.
  for (const auto& stored : malformed) EXPECT_FALSE(Bcrypt::verify("U*U", stored)) << stored;
}

// Each call has its own working area, so concurrent hashing does not mix results.
TEST(Bcrypt, HashesAndVerifiesConcurrently) {
  // Each thread writes only its own element. Array elements are separate memory locations, whereas
  // std::vector<bool> packs its bits and would make these writes race.
  std::array<bool, 4> verified{};
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < verified.size(); ++i) {
    // The index is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([i, &verified] {
      const std::string password = "password " + std::to_string(i);
      const auto hash = Bcrypt::hash(password, kTestCost);
      verified[i] = hash && Bcrypt::verify(password, *hash) &&
                    Bcrypt::verify(kKnownHashes[0].first, kKnownHashes[0].second);
    });
  }
  // Joining first makes the results visible to this thread and keeps the array alive until the
  // last write.
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < verified.size(); ++i) EXPECT_TRUE(verified[i]) << i;
}
