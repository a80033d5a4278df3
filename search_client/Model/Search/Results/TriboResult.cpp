/*
 * Builds post records from the JSON objects of a reply and translates between post types and their
 * raw texts. fromDictionary checks for "id" and then runs the private constructor, which derives
 * the title and the type through two helpers. The raw texts are not the "type" texts of a reply,
 * so the table lookups take no part in parsing.
 */
#include "search_client/Model/Search/Results/TriboResult.h"

#include <array>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/Search/Results/ResultListParser.h"
#include "search_client/Utils/WhitespaceCondenser.h"

namespace searchclient {
namespace {

// Serves both directions of the lookup, so each type and each text may appear only once. A new
// enumerator needs a row here, or rawValue returns an empty view for it.
constexpr std::array<std::pair<TriboResult::ResultType, std::string_view>, 3> kRawValues = {{
    {TriboResult::ResultType::Feeds, "sid"},
    {TriboResult::ResultType::Forums, "bid"},
    {TriboResult::ResultType::Unsupported, "notsupported"},
}};

// Decoding comes before condensing, so that whitespace produced by the decoding is condensed too.
std::optional<std::string> postTitleOf(const JSONFieldReader& fields) {
  auto title = fields.decodedText("title");
  return title ? std::optional<std::string>(WhitespaceCondenser::condenseWhitespace(*title)) : std::nullopt;
}

// Unsupported is left for posts without a type text. The comparison is exact and any other text
// counts as Feeds, so "BLOG" gives Forums but "blog" gives Feeds.
TriboResult::ResultType postTypeOf(const JSONFieldReader& fields) {
  const auto type = fields.nonEmptyText("type");
  if (!type) return TriboResult::ResultType::Unsupported;
  // Blog posts live in the forums.
  return *type == "FORUMS" || *type == "BLOG" ? TriboResult::ResultType::Forums
                                              : TriboResult::ResultType::Feeds;
}

}  // namespace

std::string_view TriboResult::rawValue(ResultType type) {
  for (const auto& [candidate, raw] : kRawValues) {
    if (candidate == type) return raw;
  }
  return {};
}

std::optional<TriboResult::ResultType> TriboResult::resultTypeFromRawValue(std::string_view value) {
  for (const auto& [type, raw] : kRawValues) {
    if (raw == value) return type;
  }
  return std::nullopt;
}

SearchResultOutcome<TriboResult> TriboResult::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  if (auto missing = fields.firstMissing({"id"})) return SearchResultError::missingField(*missing);
  return std::shared_ptr<TriboResult>(new TriboResult(fields));
}

SearchResultList<TriboResult> TriboResult::triboResultsFromResponse(const nlohmann::json& results) {
  return ResultListParser::parse<TriboResult>(results, KSClientServiceNameConstants::Tribo);
}

// The entity id and postID_ come from the same number: 42 gives "42" and 42. Numbers that cannot
// be read become -1.
TriboResult::TriboResult(const JSONFieldReader& fields)
    : SearchResult(std::to_string(fields.base10("id").value_or(-1))),
      postID_(fields.base10("id").value_or(-1)),
      postTitle_(postTitleOf(fields)),
      postedIn_(fields.decodedText("pname")),
      postURL_(fields.textOr("url", "")),
      authorName_(fields.textOr("author", "")),
      authorKUID_(fields.base10("kuid").value_or(-1)),
      postTime_(fields.base10("streamModifiedTime").value_or(-1)),
      hasAttachments_(fields.isTrueText("hasAttach")),
      type_(postTypeOf(fields)) {}

}  // namespace searchclient
