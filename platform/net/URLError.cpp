/*
 * Builds errors in the URL-error domain, with either the caller's description or a standard
 * sentence for the code. The short make looks the sentence up in standardDescription and passes it
 * to the longer one, so the domain is set in one place. A code without a sentence of its own gets
 * a general one.
 */
#include "platform/net/URLError.h"

#include <utility>

namespace platform::net {

Error URLError::make(Code code, std::string description) {
  return Error::withDescription(kDomain, code, std::move(description));
}

Error URLError::make(Code code) { return make(code, standardDescription(code)); }

std::string URLError::standardDescription(Code code) {
  // With no default label, a compiler can warn when a code is added to the enum but not here.
  switch (code) {
    case cancelled:
      return "cancelled";
    // Shares its sentence with unsupportedURL, so only the code tells the two apart.
    case badURL:
      return "unsupported URL";
    case timedOut:
      return "The request timed out.";
    case unsupportedURL:
      return "unsupported URL";
    case cannotFindHost:
      return "A server with the specified hostname could not be found.";
    case cannotConnectToHost:
      return "Could not connect to the server.";
    case networkConnectionLost:
      return "The network connection was lost.";
    case badServerResponse:
      return "The server returned a response that could not be understood.";
    case notConnectedToInternet:
      return "The Internet connection appears to be offline.";
    case secureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case serverCertificateUntrusted:
      return "The certificate for this server is invalid.";
    case fileDoesNotExist:
      return "The requested URL was not found on this server.";
    case noPermissionsToReadFile:
      return "The file couldn’t be opened because you don’t have permission to view it.";
    case dataLengthExceedsMaximum:
      return "The reply is larger than this session accepts.";
    case cannotCreateFile:
      return "The file could not be created.";
    case cannotWriteToFile:
      return "The file could not be written.";
    case unknown:
      // Leaves for the general sentence below, which also serves an integer cast to Code that
      // matches no case.
      break;
  }
  return "An unknown error occurred.";
}

}  // namespace platform::net
