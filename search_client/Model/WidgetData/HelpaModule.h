#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace searchclient {

struct HelpaModule {
  std::int16_t moduleID = 0;
  std::string moduleName;

  bool operator==(const HelpaModule&) const = default;

  // The entries whose key is one of `supportedModules`, in the object's key order. An entry whose
  // key is no 16-bit integer or whose value is no text is left out.
  static std::vector<HelpaModule> helpaModulesFromResponse(const nlohmann::json& modules,
                                                           const std::vector<std::string>& supportedModules);
};

}  // namespace searchclient
