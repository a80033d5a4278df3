#pragma once

#include <string_view>

#include "platform/crypto/Hex.h"
#include "platform/foundation/Data.h"

namespace cryptotest {

// Published vectors are written in hex; a typo in one throws and fails the test that uses it.
inline platform::Data fromHex(std::string_view text) { return platform::crypto::Hex::decode(text).value(); }

}  // namespace cryptotest
