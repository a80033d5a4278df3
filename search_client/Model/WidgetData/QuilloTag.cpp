/*
 * Builds mail tags from JSON objects in which ID, NAME and COLOR must all be readable. The list
 * function gives nothing if the array as a whole has the wrong shape; otherwise it parses object
 * by object, so a failed tag costs only itself.
 */
#include "search_client/Model/WidgetData/QuilloTag.h"

#include <nlohmann/json.hpp>

#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

constexpr const char* kTagParseMessage = "Error while parsing mail tag data";

}  // namespace

WidgetDataOutcome<QuilloTag> QuilloTag::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  // The checks run in the order ID, NAME, COLOR, so an object lacking both NAME and COLOR reports
  // NAME.
  const auto id = reader.base10("ID");
  if (!id) return WidgetDataErrorTypes::missingField("ID");
  const auto name = reader.text("NAME");
  if (!name) return WidgetDataErrorTypes::missingField("NAME");
  const auto color = reader.text("COLOR");
  if (!color) return WidgetDataErrorTypes::missingField("COLOR");
  return QuilloTag{*id, *name, *color};
}

std::vector<QuilloTag> QuilloTag::quilloTagsFromResponse(const nlohmann::json& labels) {
  std::vector<QuilloTag> tags;
  if (!JSONFieldReader::isArrayOfTextMaps(labels)) return tags;
  for (const auto& label : labels) {
    auto outcome = fromDictionary(label);
    // The failed field's name is not passed on: the log gets the same fixed text whichever field
    // was missing.
    if (auto* tag = std::get_if<QuilloTag>(&outcome))
      tags.push_back(std::move(*tag));
    else
      SearchClientKitLogger::warningLog(kTagParseMessage);
  }
  return tags;
}

}  // namespace searchclient
