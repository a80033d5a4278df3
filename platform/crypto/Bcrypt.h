#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::crypto {

// bcrypt password hashes in the modular crypt format ("$2b$10$<salt><hash>"), safe to call from
// any thread.
//
// bcrypt reads only the first 72 bytes of a password; longer passwords are cut there, so two
// passwords that share their first 72 bytes hash and verify alike. That is the algorithm's
// behaviour everywhere and is kept for compatibility with stored hashes. A password containing a
// NUL byte is refused instead: the library would silently stop reading at it.
class Bcrypt {
 public:
  enum class Variant { Prefix2b, Prefix2a };

  static constexpr int kDefaultCost = 10;
  static constexpr int kMinimumCost = 4;
  static constexpr int kMaximumCost = 31;
  static constexpr std::size_t kMaximumPasswordLength = 72;

  // A fresh random salt each call. Absent for a cost outside 4...31, a password with a NUL byte,
  // or when the system cannot supply random bytes.
  static std::optional<std::string> hash(std::string_view password, int cost = kDefaultCost,
                                         Variant variant = Variant::Prefix2b);

  // Compares in constant time. False for a wrong password and for anything stored that is not a
  // well-formed "$2a$"/"$2b$" hash (including libcrypt's "*0"/"*1" failure tokens).
  static bool verify(std::string_view password, std::string_view storedHash);
};

}  // namespace platform::crypto
