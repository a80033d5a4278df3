#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "search_client/Model/Callout/AbstractCalloutResult.h"
#include "search_client/Model/Callout/BlastrCalloutProperties.h"

namespace searchclient {

// A mailing-campaign subscriber, list or campaign as rows of a label and a value. Every property
// the reply holds is read, whatever module the request named.
class BlastrCallout : public AbstractCalloutResult {
 public:
  BlastrCallout() = default;
  explicit BlastrCallout(const nlohmann::json& dictionary);

  // A property missing here was not in the reply.
  std::map<BlastrCalloutProperties, std::string> calloutFeilds;
};

}  // namespace searchclient
