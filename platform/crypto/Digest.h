#pragma once

#include <optional>

#include "platform/crypto/DigestAlgorithm.h"
#include "platform/foundation/Data.h"

namespace platform::crypto {

// One-shot message digests. Absent only if the crypto library fails (for example when an
// algorithm is disabled by policy), never as an empty digest.
class Digest {
 public:
  static std::optional<Data> sha1(const Data& message);
  static std::optional<Data> sha256(const Data& message);
  static std::optional<Data> sha512(const Data& message);
  static std::optional<Data> md5(const Data& message);

 private:
  static std::optional<Data> compute(DigestAlgorithm algorithm, const Data& message);
};

}  // namespace platform::crypto
