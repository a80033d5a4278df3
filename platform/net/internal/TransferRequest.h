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
};

}  // namespace platform::net
