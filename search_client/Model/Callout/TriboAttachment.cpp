/*
 * Reads a post's files, documents and images alike, into one record per entry. An id such as "12a"
 * leaves only fileID absent, while a value that is not a text empties the whole list.
 */
#include "search_client/Model/Callout/TriboAttachment.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::vector<TriboAttachment> TriboAttachment::attachmentsFromResponse(const nlohmann::json& entries) {
  std::vector<TriboAttachment> attachments;
  if (!JSONFieldReader::isArrayOfTextMaps(entries)) return attachments;
  for (const auto& entry : entries) {
    const JSONFieldReader reader(entry);
    attachments.push_back({reader.base10("fileId"), reader.text("name"), reader.text("size")});
  }
  return attachments;
}

}  // namespace searchclient
