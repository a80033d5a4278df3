/*
 * Creates the default parser on the first call, once even with concurrent callers, and shares it
 * from then on.
 */
#include "search_client/Search/SearchReplyParser.h"

#include "search_client/Search/KSSearchReplyParser.h"

namespace searchclient {

std::shared_ptr<const SearchReplyParser> SearchReplyParser::defaultParser() {
  static const std::shared_ptr<const SearchReplyParser> parser = std::make_shared<KSSearchReplyParser>();
  return parser;
}

}  // namespace searchclient
