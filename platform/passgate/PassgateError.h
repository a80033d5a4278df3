#pragma once

#include <string>

#include "platform/foundation/Error.h"

namespace platform::passgate {

// The framework's own failures; transport failures come through as the URL layer gives them.
struct PassgateError {
  static constexpr const char* kDomain = "KPassgateErrorDomain";
  static constexpr const char* kNoAccessTokenDescription = "There is no Access Token";

  enum Code : int {
    notInitialised = 1000,
    noAccessToken = 1001,
    grantRefused = 1002,
    badResponse = 1003,
  };

  static Error make(Code code, std::string description);
  // The account has no token and nothing to get one with.
  static Error missingAccessToken();
};

}  // namespace platform::passgate
