#pragma once

#include <nlohmann/json.hpp>

namespace searchclient {
class WidgetDataResponse;
}  // namespace searchclient

namespace searchclienttest {

// What the store would copy of a widget-data response, as JSON keyed by field name: an absent
// holder is null, enumerations are their raw values (Lorra's "PERSONAL" or "SUBSCRIBED").
class WidgetDataViews {
 public:
  static nlohmann::json of(const searchclient::WidgetDataResponse& response);
};

}  // namespace searchclienttest
