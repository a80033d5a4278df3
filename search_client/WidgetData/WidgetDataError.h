#pragma once

#include "search_client/Model/APIRequestError.h"

namespace searchclient {

// The error of a widget-data or service-data request.
class WidgetDataError : public APIRequestError {
 public:
  using APIRequestError::APIRequestError;
};

}  // namespace searchclient
