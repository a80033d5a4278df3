#pragma once

namespace searchclient {

// The widget-data request family; its operations come with the widget-data download.
class WidgetDataAPI {
 public:
  virtual ~WidgetDataAPI() = default;
};

}  // namespace searchclient
