#include "search_client/Model/WidgetData/ChartrWidgetData.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetResponseJSONKeys.h"

namespace searchclient {
namespace {

using ChartrKeys = WidgetResponseJSONKeys::ChartrWidgetData;

const WidgetDataListTexts kWorkspaceTexts{
    "chartr", "Error while parsing chartr workspace data",
    "Duplicate value for one of the field which must be uniuq, fieldName: "};

}  // namespace

WidgetDataIdentifierList ChartrWorkspace::workspaceIds;

std::optional<ChartrWorkspaceType> chartrWorkspaceTypeFromRawValue(std::int64_t value) {
  if (value != 0 && value != 1) return std::nullopt;
  return static_cast<ChartrWorkspaceType>(value);
}

WidgetDataOutcome<ChartrWorkspace> ChartrWorkspace::fromDictionary(const nlohmann::json& dictionary,
                                                                   ChartrWorkspaceType type) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("dbId");
  if (!id) return WidgetDataErrorTypes::missingField("dbId");
  if (workspaceIds.contains(*id)) return WidgetDataErrorTypes::duplicateValue("dbId");
  const auto name = reader.text("dbN");
  if (!name) return WidgetDataErrorTypes::missingField("dbN");
  workspaceIds.append(*id);
  return ChartrWorkspace{*id, *name, reader.isTrueText("isD"), type};
}

std::vector<ChartrWorkspace> ChartrWorkspace::chartrWorkspacesFromResponse(const nlohmann::json& workspaces,
                                                                           ChartrWorkspaceType type) {
  workspaceIds.removeAll();
  return WidgetDataListParser::itemsOf<ChartrWorkspace>(
      workspaces, kWorkspaceTexts,
      [type](const nlohmann::json& object) { return fromDictionary(object, type); });
}

ChartrWidgetData ChartrWidgetData::fromEntries(const nlohmann::json& entries) {
  static constexpr ChartrWorkspaceType kTypes[] = {ChartrWorkspaceType::personal,
                                                   ChartrWorkspaceType::shared};
  ChartrWidgetData data;
  WidgetDataListParser::forEachInnerList(
      entries, {ChartrKeys::PersonalWorkspaces, ChartrKeys::SharedWorkspaces},
      [&data](const nlohmann::json& workspaces, std::size_t keyIndex) {
        auto built = ChartrWorkspace::chartrWorkspacesFromResponse(workspaces, kTypes[keyIndex]);
        data.chartrWorkspaces.insert(data.chartrWorkspaces.end(), built.begin(), built.end());
      });
  return data;
}

}  // namespace searchclient
