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
  // A text: the push token the device signature covers, where the server still knows this phone
  // by another than the stored one (the update that tells it of the new one).
  signingPushToken,
};

std::string rawValue(PVNetworkParams param);

// What a request carries besides its URL and body. A value of another type than its key expects
// is ignored.
using PVNetworkAttachments = std::map<PVNetworkParams, nlohmann::json>;

}  // namespace keyvant
