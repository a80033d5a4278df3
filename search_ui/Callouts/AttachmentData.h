#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search_client/Callout/AttachmentURLUtil.h"
#include "search_ui/Callouts/AttachmentType.h"

namespace searchkit {

// One file attached to a mail message or a social-intranet post. Made empty, then filled field by
// field; `type` is set last.
class AttachmentData {
 public:
  const std::optional<AttachmentType>& type() const { return type_; }
  // Also sets the icon: setting no type shows the unknown-file icon, never setting one shows none.
  void setType(std::optional<AttachmentType> type);

  // The file's position in its message (mail attachments).
  std::int64_t index = 0;
  std::string name;

  const std::string& size() const { return size_; }
  // A plain byte count becomes a size text; anything else (a size the server already formatted)
  // is kept as it is.
  void setSize(std::string size);

  // The icon's image in the kit bundle.
  const std::string& imageName() const { return imageName_; }

  // The query of the file's download address.
  searchclient::AttachmentURLUtil::Parameters attURLParameters;

  // Whole bytes, KB, MB or GB, truncated.
  static std::string convertBytesString(std::int64_t bytes);

 private:
  std::optional<AttachmentType> type_;
  std::string size_;
  std::string imageName_;
};

}  // namespace searchkit
