#pragma once

#include <string>

namespace authenticatortest {

// The ASCII seeds "1234567890..." of 20, 32 and 64 bytes that the published TOTP values use, in
// Base32.
inline const std::string kSeed20 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ";
inline const std::string kSeed32 = "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====";
inline const std::string kSeed64 =
    "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA=";

}  // namespace authenticatortest
