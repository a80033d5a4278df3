/*
 * Builds a mail record from the reply: the body gets its image address changed, the three
 * recipient lines are decoded from HTML entities, and the attachments are read by
 * QuilloAttachment.
 */
#include "search_client/Model/Callout/QuilloCallout.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Utils/HTMLEntityDecoder.h"
#include "search_client/Utils/TextReplacement.h"

namespace searchclient {
namespace {

// Unlike JSONFieldReader::decodedText, this hands an empty text to the decoder too instead of
// giving none.
std::optional<std::string> decoded(const JSONFieldReader& reader, const char* key) {
  const auto text = reader.text(key);
  if (!text) return std::nullopt;
  return HTMLEntityDecoder::decodedHTMLEntities(*text);
}

}  // namespace

QuilloCallout::QuilloCallout(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  if (const auto body = reader.text("content")) {
    // Must run once only: the new text contains the old, so a second pass would give
    // "ImageDisplayForMobileForMobile".
    content = TextReplacement::replacingOccurrences(*body, "ImageDisplay", "ImageDisplayForMobile");
  }
  toAddresses = decoded(reader, "to");
  ccAddresses = decoded(reader, "cc");
  bccAddresses = decoded(reader, "bcc");
  if (const auto* entries = reader.member("attach_info")) {
    attachments = QuilloAttachment::attachmentsFromResponse(*entries);
  }
}

}  // namespace searchclient
