#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/Callout/AbstractCalloutResult.h"
#include "search_client/Model/Callout/QuilloAttachment.h"

namespace searchclient {

// A mail message: its body, recipients and attachments.
class QuilloCallout : public AbstractCalloutResult {
 public:
  QuilloCallout() = default;
  // The body names the mobile form of its inline images; the recipients arrive escaped.
  explicit QuilloCallout(const nlohmann::json& dictionary);

  std::optional<std::string> content;
  std::optional<std::string> toAddresses;
  std::optional<std::string> ccAddresses;
  std::optional<std::string> bccAddresses;
  std::vector<QuilloAttachment> attachments;
};

// No reply fills it.
class QuilloExternalImage {};

}  // namespace searchclient
