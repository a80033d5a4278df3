/*
 * Builds the module descriptions of a reply together with its default module's name.
 * fromDictionary reads both and refuses the reply if either is absent; modulesOf walks the modules
 * and has dataTypesOf read the columns of each. An empty module map is a valid result, an absent
 * one a failure.
 */
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

// The fields' data types, in the server's order when the reply kept it; absent unless every field
// and type is text.
std::optional<SalixModuleMetaData::DataTypeColumns> dataTypesOf(const nlohmann::json& module) {
  const auto found = module.find(SalixResultsMetaData::kDataTypeColumnsKey);
  if (found == module.end()) return std::nullopt;
  SalixModuleMetaData::DataTypeColumns columns;
  // The array form carries the order: [["b","text"],["a","phone"]] gives b, then a. A field listed
  // twice stays twice.
  if (found->is_array()) {
    for (const auto& pair : *found) {
      // The type and size tests must come before the indexing, since reading past the end of a
      // const JSON array is undefined.
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return std::nullopt;
      columns.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    return columns;
  }
  auto texts = JSONFieldReader::asTextMap(*found);
  if (!texts) return std::nullopt;
  // The map yields its entries sorted by field name, so this form gives a before b however they
  // were sent. Values are moved; the keys, const inside a map, are copied.
  columns.assign(std::make_move_iterator(texts->begin()), std::make_move_iterator(texts->end()));
  return columns;
}

// Absent when a module's description lacks its mandatory column or its data types.
std::optional<SalixResultsMetaData::ModulesMetaData> modulesOf(const JSONFieldReader& fields) {
  SalixResultsMetaData::ModulesMetaData modules;
  const auto* described = fields.object("modules_metadata");
  // A single member that is not an object leaves every module out, yet the result is an empty map
  // and not a failure.
  if (!described || !std::all_of(described->begin(), described->end(),
                                 [](const auto& module) { return module.is_object(); }))
    return modules;
  for (const auto& [moduleName, description] : described->items()) {
    const JSONFieldReader module(description);
    auto mandatoryColumn = module.text("mand_col");
    auto dataTypes = dataTypesOf(description);
    // One incomplete module refuses the whole reply, including the modules already read.
    if (!mandatoryColumn || !dataTypes) return std::nullopt;
    modules.insert_or_assign(
        moduleName, SalixModuleMetaData(moduleName, std::move(*mandatoryColumn), std::move(*dataTypes)));
  }
  return modules;
}

}  // namespace

std::shared_ptr<SalixResultsMetaData> SalixResultsMetaData::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader fields(dictionary);
  auto defaultModuleName = fields.text("module_name");
  auto modules = modulesOf(fields);
  if (!defaultModuleName || !modules) return nullptr;
  return std::shared_ptr<SalixResultsMetaData>(
      new SalixResultsMetaData(std::move(*modules), std::move(*defaultModuleName)));
}

SalixResultsMetaData::SalixResultsMetaData(ModulesMetaData modulesMetaData, std::string defaultModuleName)
    : SearchResultsMetaData(std::nullopt, std::nullopt),
      modulesMetaData_(std::move(modulesMetaData)),
      defaultModuleName_(std::move(defaultModuleName)) {}

}  // namespace searchclient
