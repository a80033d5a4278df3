#pragma once

// Internal to platform_crypto: included by its sources only, so OpenSSL stays out of the public
// headers.

#include <openssl/types.h>

#include "platform/crypto/DigestAlgorithm.h"

namespace platform::crypto {

// The one place that maps our algorithms onto OpenSSL's.
const EVP_MD* evpDigest(DigestAlgorithm algorithm);

}  // namespace platform::crypto
