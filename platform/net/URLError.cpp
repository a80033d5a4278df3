#include "platform/net/URLError.h"

#include <utility>

namespace platform::net {

Error URLError::make(Code code, std::string description) {
  return Error::withDescription(kDomain, code, std::move(description));
}

}  // namespace platform::net
