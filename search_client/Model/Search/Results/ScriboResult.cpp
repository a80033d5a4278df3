/*
 * Turns document items into ScriboResult records, keeping the document id as text and deriving a
 * file extension that is never empty.
 */
#include "search_client/Model/Search/Results/ScriboResult.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"

namespace searchclient {
namespace {

// An item without an extension gives "explorer" if its service is "explorer", and "unknown" for
// any other service or none.
std::string fileExtensionOf(const JSONFieldReader& fields, const std::string& serviceName) {
  if (auto extension = fields.nonEmptyText("file_extension")) return *extension;
  // Folders of the file explorer carry no extension and get their own icon.
  return serviceName == "explorer" ? "explorer" : "unknown";
}

}  // namespace

SearchResultOutcome<ScriboResult> ScriboResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  // Checked here because the constructor would replace an absent id by the empty text.
  if (auto missing = fields.firstMissing({"document_id"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<ScriboResult>(new ScriboResult(fields));
}

SearchResultList<ScriboResult> ScriboResult::scriboResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<ScriboResult>(results, KSClientServiceNameConstants::Documents);
}

// fileExtensionOf() is given serviceName_, so that member must be initialised first, which its
// earlier declaration ensures. A missing modification time becomes -1.
ScriboResult::ScriboResult(const JSONFieldReader& fields)
    : SearchResult(fields.textOr("document_id", "")),
      docID_(fields.textOr("document_id", "")),
      docName_(fields.decodedText("document_name")),
      docAuthor_(fields.textOr("author", "")),
      docType_(fields.nonEmptyText("document_type")),
      serviceName_(fields.textOr("service", "")),
      docFileExtn_(fileExtensionOf(fields, serviceName_)),
      lastModifiedTime_(fields.number("last_modified_time").value_or(-1)) {}

}  // namespace searchclient
