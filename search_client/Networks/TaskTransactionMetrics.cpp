/*
 * Fills the record in one go from arguments taken by value, moving the request, response and
 * protocol name into place. The instants are stored as given, without a check of their order or
 * completeness, so readers have to handle absent ones.
 */
#include "search_client/Networks/TaskTransactionMetrics.h"

#include <utility>

namespace searchclient {

TaskTransactionMetrics::TaskTransactionMetrics(platform::net::URLRequest request,
                                               std::optional<platform::net::HTTPURLResponse> response,
                                               std::optional<std::string> networkProtocolName,
                                               bool isProxyConnection, bool isReusedConnection,
                                               ResourceFetchType resourceFetchType, Instants instants)
    : request_(std::move(request)),
      response_(std::move(response)),
      networkProtocolName_(std::move(networkProtocolName)),
      isProxyConnection_(isProxyConnection),
      isReusedConnection_(isReusedConnection),
      resourceFetchType_(resourceFetchType),
      instants_(instants) {}

}  // namespace searchclient
