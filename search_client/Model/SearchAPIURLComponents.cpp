/*
 * Moves its by-value arguments into the fields without checking them, so a caller that passes
 * temporaries pays for no extra copy.
 */
#include "search_client/Model/SearchAPIURLComponents.h"

#include <utility>

namespace searchclient {

SearchAPIURLComponents::SearchAPIURLComponents(std::string hostURL, std::string apiPath,
                                               Parameters parameters)
    : hostURL_(std::move(hostURL)), apiPath_(std::move(apiPath)), parameters_(std::move(parameters)) {}

}  // namespace searchclient
