#pragma once

#include <string>
#include <vector>

namespace keyvanttest {

// The null-terminated pointer list posix_spawn takes; it points into `texts`, which must outlive it.
inline std::vector<char*> spawnArguments(std::vector<std::string>& texts) {
  std::vector<char*> list;
  for (auto& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

}  // namespace keyvanttest
