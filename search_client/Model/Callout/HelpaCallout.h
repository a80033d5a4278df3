#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Callout/AbstractCalloutResult.h"

namespace searchclient {

// A help-desk ticket or solution; what fills it depends on the module the request named.
class HelpaCallout : public AbstractCalloutResult {
 public:
  static constexpr std::int64_t kTicketsModule = 1;
  static constexpr std::int64_t kSolutionsModule = 2;

  HelpaCallout() = default;
  // Any module but tickets and solutions, an absent one included, leaves every field empty.
  HelpaCallout(const nlohmann::json& dictionary, std::optional<std::int64_t> moduleID);

  std::optional<std::string> content;
  // No reply fills it.
  std::optional<std::string> email;
  std::optional<std::string> ownerName;
  std::optional<std::string> modifiedBy;
};

}  // namespace searchclient
