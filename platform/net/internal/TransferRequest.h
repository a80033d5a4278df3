#pragma once

#include <chrono>

#include "platform/net/URLRequest.h"

namespace platform::net {

// A request as it goes to the network. The request's timeout interval limits the time without
// progress; the resource timeout limits the whole transfer.
struct TransferRequest {
  URLRequest request;
  std::chrono::milliseconds resourceTimeout;
  bool verifiesServerTrust = true;
  // Whether the phone had a route to the internet when the transfer started.
  bool routed = true;
};

}  // namespace platform::net
