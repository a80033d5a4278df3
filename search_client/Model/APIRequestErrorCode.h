#pragma once

#include <optional>
#include <string_view>

namespace searchclient {

// The outcome of a request to the search server; each code's raw value is its fixed message.
enum class APIRequestErrorCode {
  SUCCESS,
  SERVER_ERROR,
  INVALID_RESPONSE,
  UNAUTHORIZED_ACCESS,
  BAD_REQUEST,
  UNKNOWN_ERROR,
  TOKEN_FETCH_ERROR,
  NOT_FOUND,
  // More data than the request takes: a file past the bound of an attachment download.
  RESPONSE_TOO_LARGE,
};

std::string_view rawValue(APIRequestErrorCode code);
// The code whose message is exactly `message`; absent for any other text.
std::optional<APIRequestErrorCode> apiRequestErrorCodeFromRawValue(std::string_view message);

}  // namespace searchclient
