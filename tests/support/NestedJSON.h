#pragma once

#include <cstddef>
#include <string>

namespace keyvanttest {

// JSON text of arrays nested `levels` deep, the shape that overflows a recursive copy.
inline std::string nestedJSONArrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Deeper than any reply, push or stored record the system reads, and deep enough to overflow the
// stack of a recursive copy.
constexpr std::size_t kOverflowingDepth = 20000;

}  // namespace keyvanttest
