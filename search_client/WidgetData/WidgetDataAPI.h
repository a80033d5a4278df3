#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "search_client/WidgetData/WidgetDataError.h"

namespace searchclient {

class WidgetDataRequestParams;
class WidgetDataResponse;

// The widget-data request family: the metadata the search filters offer, all at once or one piece.
class WidgetDataAPI {
 public:
  // Receives exactly one of the two.
  using Callback =
      std::function<void(std::shared_ptr<WidgetDataResponse> response, std::optional<WidgetDataError> error)>;

  virtual ~WidgetDataAPI() = default;
  // Returns at once. A parsed reply is answered on the main queue, a failed request on the thread
  // where the transport found the failure.
  virtual void fetchWidgetData(std::shared_ptr<const WidgetDataRequestParams> requestParams,
                               Callback callback) = 0;
};

}  // namespace searchclient
