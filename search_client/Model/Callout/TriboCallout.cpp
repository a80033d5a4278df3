/*
 * Assembles a social-intranet post from the reply, leaving the links to TriboCalloutContent and
 * the lists to the comment and attachment readers.
 */
#include "search_client/Model/Callout/TriboCallout.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/Callout/TriboCalloutContent.h"
#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

TriboCallout::TriboCallout(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  if (const auto text = reader.text("content"))
    content = TriboCalloutContent::formateTriboCalloutContent(*text);
  if (const auto* entries = reader.member("comment")) comments = TriboComment::commentsFromResponse(*entries);
  // The order here sets the order in attachments. Each list is checked on its own, so a missing or
  // malformed "attachments" still lets "images" through.
  for (const char* key : {"attachments", "images"}) {
    const auto* entries = reader.member(key);
    if (!entries) continue;
    auto files = TriboAttachment::attachmentsFromResponse(*entries);
    attachments.insert(attachments.end(), files.begin(), files.end());
  }
}

}  // namespace searchclient
