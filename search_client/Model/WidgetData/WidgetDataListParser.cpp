/*
 * Walks JSON arrays for the widget-data services and reports the items that could not be built.
 * The caller's function does the building and storing; this code supplies the order, the shape
 * checks and the choice between tracker event, error line and warning.
 */
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

#include <nlohmann/json.hpp>
#include <string>

#include "search_client/Config/ClientKitEventTracker.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

void WidgetDataListParser::forEachObject(const nlohmann::json& array, const WidgetDataListTexts& texts,
                                         const Build& build) {
  if (!array.is_array()) return;
  for (const auto& object : array) {
    // A returned error is reported and the loop goes on, so one bad object does not cost the ones
    // after it.
    if (const auto error = build(object)) report(*error, texts);
  }
}

void WidgetDataListParser::forEachInnerList(const nlohmann::json& entries,
                                            std::initializer_list<const char*> keys, const VisitList& visit) {
  if (!entries.is_array()) return;
  for (const auto& entry : entries) {
    std::size_t keyIndex = 0;
    for (const char* key : keys) {
      const auto* list = JSONFieldReader(entry).member(key);
      if (list && JSONFieldReader::isArrayOfObjects(*list)) visit(*list, keyIndex);
      // The index advances for a skipped list too, so it stays the key's position: with two keys
      // and the first absent, visit gets the second list with index 1.
      ++keyIndex;
    }
  }
}

void WidgetDataListParser::report(const WidgetDataErrorTypes& error, const WidgetDataListTexts& texts) {
  using Kind = WidgetDataErrorTypes::Kind;
  const auto& fieldName = error.fieldName();
  // A duplicate gets its own error line only if the service supplies a prefix. Without one it
  // falls through to the plain warning and raises no tracker event, since the test below accepts
  // missing fields only.
  if (error.kind() == Kind::DuplicateValueForTheField && fieldName && texts.duplicatePrefix) {
    ClientKitEventTracker::invalidWidgetData(texts.serviceName, *fieldName);
    SearchClientKitLogger::errorLog(std::string(texts.duplicatePrefix) + *fieldName);
    return;
  }
  if (error.kind() == Kind::MissingFieldError && fieldName)
    ClientKitEventTracker::invalidWidgetData(texts.serviceName, *fieldName);
  SearchClientKitLogger::warningLog(texts.parseMessage);
}

}  // namespace searchclient
