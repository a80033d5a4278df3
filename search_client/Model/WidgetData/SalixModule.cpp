/*
 * Builds modules from a JSON array, each needing a numeric identifier and three texts. The shared
 * list parser calls the single-object function, keeps what it builds and reports what it refuses.
 */
#include "search_client/Model/WidgetData/SalixModule.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"

namespace searchclient {
namespace {

const WidgetDataListTexts kModuleTexts{"salix", "Error while parsing salix module data"};

}  // namespace

WidgetDataOutcome<SalixModule> SalixModule::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.number("id");
  if (!id) return WidgetDataErrorTypes::missingField("id");
  // This check must stay ahead of the return below, which dereferences the three texts without
  // testing them. A further required text has to be added to this list as well.
  if (auto missing = reader.firstMissingText({"modName", "modDispName", "modQueryName"}))
    return WidgetDataErrorTypes::missingField(std::move(*missing));
  return SalixModule{*id, *reader.text("modName"), *reader.text("modDispName"), *reader.text("modQueryName")};
}

std::vector<SalixModule> SalixModule::salixModulesFromResponse(const nlohmann::json& modules) {
  return WidgetDataListParser::itemsOf<SalixModule>(modules, kModuleTexts, fromDictionary);
}

}  // namespace searchclient
