/*
 * Stores the account id and display name of a metadata record, moving both optional strings into
 * place instead of copying them.
 */
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"

#include <utility>

namespace searchclient {

SearchResultsMetaData::SearchResultsMetaData(std::optional<std::string> accountID,
                                             std::optional<std::string> accountDisplayName)
    : accountID_(std::move(accountID)), accountDisplayName_(std::move(accountDisplayName)) {}

}  // namespace searchclient
