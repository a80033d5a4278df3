#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Callout/AbstractCalloutResult.h"

namespace searchclient {

// A wiki page's content and the name of its workspace.
class LorraCallout : public AbstractCalloutResult {
 public:
  explicit LorraCallout(const nlohmann::json& dictionary);

  const std::optional<std::string>& content() const { return content_; }
  const std::optional<std::string>& workSpaceName() const { return workSpaceName_; }

 private:
  std::optional<std::string> content_;
  std::optional<std::string> workSpaceName_;
};

}  // namespace searchclient
