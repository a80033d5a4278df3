#pragma once

#include <string>

namespace platform::crypto {

// A new random (version 4) UUID in its standard upper-case text form, 36 characters.
std::string newUUIDString();

}  // namespace platform::crypto
