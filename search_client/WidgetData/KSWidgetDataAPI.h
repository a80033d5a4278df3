#pragma once

#include "search_client/WidgetData/WidgetDataAPI.h"

namespace searchclient {

// The default widget-data family: sends through the shared transport and parses on the main queue
// with the framework's supported services and help-desk modules.
class KSWidgetDataAPI : public WidgetDataAPI {
 public:
  void fetchWidgetData(std::shared_ptr<const WidgetDataRequestParams> requestParams,
                       Callback callback) override;
};

}  // namespace searchclient
