/*
 * Reads the comments of a post, one record per entry, passing each text through the same link
 * rewriting as the post itself. One value that is not a text, anywhere in the list, gives no
 * comments at all.
 */
#include "search_client/Model/Callout/TriboComment.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/Callout/TriboCalloutContent.h"
#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

std::vector<TriboComment> TriboComment::commentsFromResponse(const nlohmann::json& entries) {
  std::vector<TriboComment> comments;
  if (!JSONFieldReader::isArrayOfTextMaps(entries)) return comments;
  for (const auto& entry : entries) {
    const JSONFieldReader reader(entry);
    TriboComment comment;
    comment.commentID = reader.base10("id");
    if (const auto text = reader.text("content")) {
      comment.commentText = TriboCalloutContent::formateTriboCalloutContent(*text);
    }
    comment.authorDisplayName = reader.text("name");
    comment.displayTime = reader.text("time");
    // Without this test a missing "kuid" would overwrite the default -1 with none.
    if (reader.has("kuid")) comment.authorKUID = reader.base10("kuid");
    comments.push_back(std::move(comment));
  }
  return comments;
}

}  // namespace searchclient
