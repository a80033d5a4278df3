#pragma once

#include <string>

#include "platform/foundation/Error.h"

namespace platform::net {

// Transport failures, in the URL-error domain with the platform's codes.
struct URLError {
  static constexpr const char* kDomain = "NSURLErrorDomain";
  // What the transport itself said, for diagnostics; never shown to the user.
  static constexpr const char* kUnderlyingDescriptionKey = "underlyingDescription";

  enum Code : int {
    unknown = -1,
    cancelled = -999,
    badURL = -1000,
    timedOut = -1001,
    unsupportedURL = -1002,
    cannotFindHost = -1003,
    cannotConnectToHost = -1004,
    networkConnectionLost = -1005,
    fileDoesNotExist = -1100,
    noPermissionsToReadFile = -1102,
    dataLengthExceedsMaximum = -1103,
    badServerResponse = -1011,
    notConnectedToInternet = -1009,
    secureConnectionFailed = -1200,
    serverCertificateUntrusted = -1202,
    cannotCreateFile = -3000,
    cannotWriteToFile = -3003,
  };

  static Error make(Code code, std::string description);
  // With the platform's sentence for `code`.
  static Error make(Code code);

 private:
  static std::string standardDescription(Code code);
};

}  // namespace platform::net
