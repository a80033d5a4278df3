/*
 * Builds errors in the framework's own domain, the missing-token one with its fixed code and text.
 */
#include "platform/passgate/PassgateError.h"

namespace platform::passgate {

Error PassgateError::make(Code code, std::string description) {
  return Error::withDescription(kDomain, code, std::move(description));
}

Error PassgateError::missingAccessToken() { return make(noAccessToken, kNoAccessTokenDescription); }

}  // namespace platform::passgate
