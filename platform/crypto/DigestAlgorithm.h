#pragma once

namespace platform::crypto {

// The hash functions behind digests, HMAC and PBKDF2.
enum class DigestAlgorithm { SHA1, SHA256, SHA512, MD5 };

}  // namespace platform::crypto
