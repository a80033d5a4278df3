#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzztest {

// A fuzz target's entry function under the name the test build gives it.
struct FuzzTarget {
  const char* name;
  int (*entry)(const std::uint8_t* data, std::size_t size);
};

// Every target of fuzz/, generated from its list.
const std::vector<FuzzTarget>& fuzzTargets();

}  // namespace fuzztest
