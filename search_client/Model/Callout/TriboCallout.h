#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/Callout/AbstractCalloutResult.h"
#include "search_client/Model/Callout/TriboAttachment.h"
#include "search_client/Model/Callout/TriboComment.h"

namespace searchclient {

// No reply fills it.
class TriboForumCategory {};
// No reply fills it.
class TriboLink {};

// A social-intranet post with its comments and its documents and images.
class TriboCallout : public AbstractCalloutResult {
 public:
  TriboCallout() = default;
  explicit TriboCallout(const nlohmann::json& dictionary);

  // With its links made absolute.
  std::optional<std::string> content;
  std::vector<TriboComment> comments;
  std::vector<TriboForumCategory> categoeries;
  // The documents, then the images.
  std::vector<TriboAttachment> attachments;
  std::vector<TriboLink> links;
};

}  // namespace searchclient
