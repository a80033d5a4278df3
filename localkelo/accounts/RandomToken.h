#pragma once

#include <cstddef>
#include <string>

namespace localkelo {

// Lower-case hex of `bytes` random bytes: tokens, secrets and codes the server makes up.
std::string randomToken(std::size_t bytes);
// A fresh TOTP secret: 20 random bytes, the length of the codes' hash, in Base32.
std::string randomTOTPSecret();

}  // namespace localkelo
