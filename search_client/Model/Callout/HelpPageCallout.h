#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Callout/AbstractCalloutResult.h"

namespace searchclient {

// A help article's answer and the address it opens at in a browser.
class HelpPageCallout : public AbstractCalloutResult {
 public:
  HelpPageCallout() = default;
  explicit HelpPageCallout(const nlohmann::json& dictionary);

  std::optional<std::string> content;
  std::optional<std::string> openingURL;
};

}  // namespace searchclient
