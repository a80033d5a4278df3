/*
 * Builds networks from a JSON array, each needing an identifier and a name. The shared list parser
 * runs the single-object function on each element in order, collects the networks and reports the
 * failures.
 */
#include "search_client/Model/WidgetData/TriboNetwork.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

namespace searchclient {
namespace {

const WidgetDataListTexts kNetworkTexts{"tribo", "Error while parsing tribo network data"};

}  // namespace

WidgetDataOutcome<TriboNetwork> TriboNetwork::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("soid");
  if (!id) return WidgetDataErrorTypes::missingField("soid");
  const auto name = reader.text("name");
  if (!name) return WidgetDataErrorTypes::missingField("name");
  // The default flag is taken as isTrueText gives it and has no error path, so only "soid" and
  // "name" can fail a network.
  return TriboNetwork{*id, *name, reader.isTrueText("isDefault")};
}

std::vector<TriboNetwork> TriboNetwork::triboNetworksFromResponse(const nlohmann::json& networks) {
  return WidgetDataListParser::itemsOf<TriboNetwork>(networks, kNetworkTexts, fromDictionary);
}

}  // namespace searchclient
