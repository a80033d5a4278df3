/*
 * Builds request errors and their log text; NOT_FOUND with the cause "x" reads "Resource not
 * availble (x)".
 */
#include "search_client/Model/APIRequestError.h"

#include <utility>

namespace searchclient {

APIRequestError::APIRequestError(APIRequestErrorCode errorCode, std::string cause)
    : apiRequestErrorCode_(errorCode), errorCause_(std::move(cause)) {}

std::string APIRequestError::description() const {
  // The string_view must become a string before + can join it.
  return std::string(rawValue(apiRequestErrorCode_)) + " (" + errorCause_ + ")";
}

}  // namespace searchclient
