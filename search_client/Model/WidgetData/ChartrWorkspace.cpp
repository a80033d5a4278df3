/*
 * Builds workspaces from a JSON list. chartrWorkspacesFromResponse resets the static workspaceIds,
 * then passes objects to fromDictionary, which returns either a workspace or an error naming the
 * failing field. The workspace type is the caller's and is not read from the JSON.
 */
#include "search_client/Model/WidgetData/ChartrWorkspace.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

const WidgetDataListTexts kWorkspaceTexts{
    "chartr", "Error while parsing chartr workspace data",
    "Duplicate value for one of the field which must be uniuq, fieldName: "};

}  // namespace

WidgetDataIdentifierList ChartrWorkspace::workspaceIds;

WidgetDataOutcome<ChartrWorkspace> ChartrWorkspace::fromDictionary(const nlohmann::json& dictionary,
                                                                   ChartrWorkspaceType type) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("dbId");
  if (!id) return WidgetDataErrorTypes::missingField("dbId");
  // Tested before the name, so a repeated identifier without a name counts as a duplicate, not as
  // a missing field.
  if (workspaceIds.contains(*id)) return WidgetDataErrorTypes::duplicateValue("dbId");
  const auto name = reader.text("dbN");
  if (!name) return WidgetDataErrorTypes::missingField("dbN");
  // If identifier 7 comes first without a name and later with one, the first has already returned
  // unrecorded and the second is built.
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

}  // namespace searchclient
