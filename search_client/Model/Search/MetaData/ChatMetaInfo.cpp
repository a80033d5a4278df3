/*
 * Keeps one chat's details, parsing the count text once at construction: "12" is stored as 12,
 * "abc" as 0.
 */
#include "search_client/Model/Search/MetaData/ChatMetaInfo.h"

#include <utility>

#include "search_client/Utils/Base10Integer.h"

namespace searchclient {

ChatMetaInfo::ChatMetaInfo(const std::string& pcount, std::string title, std::optional<std::string> owner)
    : participantCount_(Base10Integer::parse(pcount).value_or(0)),
      title_(std::move(title)),
      owner_(std::move(owner)) {}

}  // namespace searchclient
