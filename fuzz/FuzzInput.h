/*
 * Presents a fuzz input's raw bytes as text or as data.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/Data.h"

namespace keyvantfuzz {

// Copies nothing: the view is valid only while the input bytes are.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline platform::Data dataOf(const std::uint8_t* data, std::size_t size) { return {data, data + size}; }

}  // namespace keyvantfuzz
