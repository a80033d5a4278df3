#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search_client/Model/SearchAPIURLComponents.h"

namespace searchclient {

// The download addresses of mail and social-intranet attachments. They carry no app parameters.
class AttachmentURLUtil {
 public:
  using Parameters = SearchAPIURLComponents::Parameters;

  AttachmentURLUtil() = delete;

  static Parameters getMailAttachmentURLParams(std::int64_t msgID, std::int64_t accountID,
                                               const std::string& attachmentName,
                                               std::int64_t attachmentIndex);
  // On the search server; absent when the host does not make a valid URL.
  static std::optional<std::string> getMailAttachmentURL(const Parameters& params);
  static Parameters getTriboAttachmentURLParams(std::int64_t fileID, std::int64_t networkID);
  // On the social-intranet host as mapped for the user's data centre.
  static std::optional<std::string> getTriboAttachmentURL(const Parameters& params);
};

}  // namespace searchclient
