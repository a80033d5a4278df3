/*
 * Maps request outcomes to fixed messages and back by searching one table in both directions. The
 * messages must stay distinct, since the first match wins, and rewording one changes which text
 * reads back as its code.
 */
#include "search_client/Model/APIRequestErrorCode.h"

#include <array>
#include <utility>

namespace searchclient {
namespace {

// The size is written by hand and must match the rows. Were it too large, the spare rows would be
// SUCCESS with an empty text, and an empty message would read back as SUCCESS.
constexpr std::array<std::pair<APIRequestErrorCode, std::string_view>, 9> kMessages = {{
    {APIRequestErrorCode::SUCCESS, "API request successfully handled"},
    {APIRequestErrorCode::SERVER_ERROR,
     "API request failed due to server error, something went wrong in server end"},
    {APIRequestErrorCode::INVALID_RESPONSE,
     "API request failed as server sent an invalid response for the request"},
    {APIRequestErrorCode::UNAUTHORIZED_ACCESS,
     "API request failed as trying to access the resource(s) which you have no access to"},
    {APIRequestErrorCode::BAD_REQUEST,
     "Bad API request as one or more parameter failed to meet the API contract, check errorCause for more "
     "details"},
    {APIRequestErrorCode::UNKNOWN_ERROR, "API request failed due to an unknown error"},
    {APIRequestErrorCode::TOKEN_FETCH_ERROR, "Fetching OAuth token from IAM SDK failed"},
    {APIRequestErrorCode::NOT_FOUND, "Resource not availble"},
    {APIRequestErrorCode::RESPONSE_TOO_LARGE,
     "API request failed as the server sent more than the request takes"},
}};

}  // namespace

std::string_view rawValue(APIRequestErrorCode code) {
  for (const auto& [candidate, message] : kMessages) {
    if (candidate == code) return message;
  }
  // A code without a row gives an empty view.
  return {};
}

std::optional<APIRequestErrorCode> apiRequestErrorCodeFromRawValue(std::string_view message) {
  for (const auto& [code, candidate] : kMessages) {
    if (candidate == message) return code;
  }
  return std::nullopt;
}

}  // namespace searchclient
