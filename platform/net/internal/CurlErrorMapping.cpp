/*
 * Translates a libcurl result code into a URLError and attaches a readable cause to it. The switch
 * in codeFor picks the error code, and urlError builds the error from that and fills in its text.
 * Nothing is kept between calls.
 */
#include "platform/net/internal/CurlErrorMapping.h"

#include <string>

#include "platform/net/URLError.h"

namespace platform::net {
namespace {

// Several transport codes share one result, and a code without a case, such as CURLE_WRITE_ERROR,
// becomes unknown.
URLError::Code codeFor(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return URLError::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return URLError::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return URLError::cannotConnectToHost;
    // Kept apart from the TLS failures below, so a rejected certificate can be told from a
    // connection that could not be secured.
    case CURLE_PEER_FAILED_VERIFICATION:
      return URLError::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return URLError::secureConnectionFailed;
    case CURLE_URL_MALFORMAT:
      return URLError::badURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return URLError::unsupportedURL;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return URLError::networkConnectionLost;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return URLError::badServerResponse;
    default:
      return URLError::unknown;
  }
}

}  // namespace

Error CurlErrorMapping::urlError(CURLcode code, std::string_view detail) {
  auto error = URLError::make(codeFor(code));
  // An empty detail falls back to libcurl's general text for the code. Either way a new string is
  // made, so the caller's buffer need not outlive the call.
  error.userInfo[URLError::kUnderlyingDescriptionKey] =
      detail.empty() ? std::string(curl_easy_strerror(code)) : std::string(detail);
  return error;
}

}  // namespace platform::net
