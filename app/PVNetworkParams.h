#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace keyvant {

// The keys of a request's attachments.
enum class PVNetworkParams {
  // A text: the device token the request is signed for.
  sensitiveData,
  // An object of texts: extra header fields.
  headers,
};

std::string rawValue(PVNetworkParams param);

// What a request carries besides its URL and body. A value of another type than its key expects
// is ignored.
using PVNetworkAttachments = std::map<PVNetworkParams, nlohmann::json>;

}  // namespace keyvant
