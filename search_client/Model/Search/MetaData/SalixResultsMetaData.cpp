#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

// Absent when a module's description lacks its mandatory column or its data types.
std::optional<SalixResultsMetaData::ModulesMetaData> modulesOf(const JSONFieldReader& fields) {
  SalixResultsMetaData::ModulesMetaData modules;
  const auto* described = fields.object("modules_metadata");
  if (!described || !std::all_of(described->begin(), described->end(),
                                 [](const auto& module) { return module.is_object(); }))
    return modules;
  for (const auto& [moduleName, description] : described->items()) {
    const JSONFieldReader module(description);
    auto mandatoryColumn = module.text("mand_col");
    auto dataTypes = module.textMap("search_data_type_columns");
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
