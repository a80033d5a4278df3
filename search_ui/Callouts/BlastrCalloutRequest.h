#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "search_client/Model/Callout/BlastrCalloutProperties.h"
#include "search_ui/Callouts/CallOutResult.h"

namespace searchclient {
class CalloutRequestParams;
}

namespace searchkit {

class BlastrResultViewModal;

// What the Blastr screens ask of the callout service and make of its answer. Main queue.
class BlastrCalloutRequest {
 public:
  using Property = searchclient::BlastrCalloutProperties;
  using Fields = std::map<Property, std::string>;
  // The record's fields, or none when the request failed or brought no Blastr record.
  using Reply = std::function<void(std::optional<Fields> fields)>;
  // A property and the label its row is shown under.
  using Labels = std::vector<std::pair<Property, std::string>>;
  // A campaign's or list's screen title: the row's title, "List Information" without a row.
  static std::string screenTitle(const BlastrResultViewModal* row);

  // A subscriber row asks for module "Contacts" with its address, any other row for module
  // "Lists" with its list key; a missing text goes as "".
  static std::shared_ptr<const searchclient::CalloutRequestParams> subscriberOrList(
      const BlastrResultViewModal& row);
  // Module "Campaigns" with the campaign's key and type and the version "1".
  static std::shared_ptr<const searchclient::CalloutRequestParams> campaign(const BlastrResultViewModal& row);
  // Sends through the host's callout service; `reply` runs on the main queue, once.
  static void fetch(std::shared_ptr<const searchclient::CalloutRequestParams> params, Reply reply);
  // One row for each property of `labels`, in its order, that `fields` holds: the label, and the
  // text as `shown` makes it (as it came without one).
  static std::vector<DataLabelAndValue> rows(
      const Fields& fields, const Labels& labels,
      const std::function<std::string(Property, const std::string&)>& shown = nullptr);
};

}  // namespace searchkit
