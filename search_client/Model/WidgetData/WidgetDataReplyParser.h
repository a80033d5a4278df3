#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/ServiceDataResponse.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"

namespace searchclient {

// Turns the search server's widget-data and service-data replies into responses. Runs on the main
// thread: some services' identifier lists are process-wide.
class WidgetDataReplyParser {
 public:
  // What the framework's configuration lets through.
  struct Settings {
    std::vector<std::string> supportedServices;
    std::vector<std::string> supportedHelpaModules;
  };

  explicit WidgetDataReplyParser(Settings settings) : settings_(std::move(settings)) {}

  // Absent when the reply names no usable current user. A bad block leaves its field absent and a
  // bad item is left out of its list.
  std::optional<WidgetDataResponse> widgetDataFrom(const nlohmann::json& reply) const;
  // The piece `action` asks for; a reply of another shape, or an action with nothing to parse,
  // leaves the fields at their initial values.
  ServiceDataResponse serviceDataFrom(const std::string& action, const nlohmann::json& reply) const;

 private:
  std::vector<std::string> accessibleServices(const nlohmann::json& reply) const;
  void parseBlocks(const nlohmann::json& reply, WidgetDataResponse& response) const;

  Settings settings_;
};

}  // namespace searchclient
