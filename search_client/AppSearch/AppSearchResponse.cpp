/*
 * Builds the answer from an optional count and an optional list of names, moving the list in.
 */
#include "search_client/AppSearch/AppSearchResponse.h"

#include <utility>

namespace searchclient {

AppSearchResponse::AppSearchResponse(std::optional<std::int64_t> noOfResults,
                                     std::optional<std::vector<std::string>> serviceList)
    : noOfResults_(noOfResults), serviceList_(std::move(serviceList)) {}

}  // namespace searchclient
