/*
 * Reads a mail's attachments. The list is taken whole or not at all: one entry holding a number,
 * such as {"i": 3} instead of {"i": "3"}, drops them all.
 */
#include "search_client/Model/Callout/QuilloAttachment.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::vector<QuilloAttachment> QuilloAttachment::attachmentsFromResponse(const nlohmann::json& entries) {
  std::vector<QuilloAttachment> attachments;
  if (!JSONFieldReader::isArrayOfTextMaps(entries)) return attachments;
  for (const auto& entry : entries) {
    const JSONFieldReader reader(entry);
    attachments.push_back({reader.base10("i"), reader.text("n"), reader.text("s")});
  }
  return attachments;
}

}  // namespace searchclient
