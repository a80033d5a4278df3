#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "search_client/Model/Callout/BlastrCallout.h"
#include "search_client/Model/Callout/HelpPageCallout.h"
#include "search_client/Model/Callout/HelpaCallout.h"
#include "search_client/Model/Callout/LorraCallout.h"
#include "search_client/Model/Callout/QuilloCallout.h"
#include "search_client/Model/Callout/SalixCallout.h"
#include "search_client/Model/Callout/TriboCallout.h"

namespace searchclient {

// Turns the reply of a callout request, the record itself with no envelope, into the service's
// record. A reply that is not a JSON object gives none, after an error line and a word to the host's
// error listener.
class CalloutReplyParser {
 public:
  static std::unique_ptr<QuilloCallout> quilloCalloutFromResponse(const nlohmann::json& reply);
  static std::unique_ptr<TriboCallout> triboCalloutFromResponse(const nlohmann::json& reply);
  static std::unique_ptr<HelpaCallout> helpaCalloutFromResponse(const nlohmann::json& reply,
                                                                std::optional<std::int64_t> moduleID);
  static std::unique_ptr<LorraCallout> lorraCalloutFromResponse(const nlohmann::json& reply);
  static std::unique_ptr<SalixCallout> salixCalloutFromResponse(const nlohmann::json& reply);
  static std::unique_ptr<BlastrCallout> blastrCalloutFromResponse(const nlohmann::json& reply);
  static std::unique_ptr<HelpPageCallout> helpPageCalloutFromResponse(const nlohmann::json& reply);
};

}  // namespace searchclient
