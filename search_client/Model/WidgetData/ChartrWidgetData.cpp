/*
 * Flattens nested workspace lists into one vector, parsing each inner list on its own and tagging
 * its workspaces by the key it came under.
 */
#include "search_client/Model/WidgetData/ChartrWidgetData.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/WidgetData/WidgetDataListParser.h"
#include "search_client/Model/WidgetData/WidgetResponseJSONKeys.h"

namespace searchclient {
namespace {

using ChartrKeys = WidgetResponseJSONKeys::ChartrWidgetData;

}  // namespace

ChartrWidgetData ChartrWidgetData::fromEntries(const nlohmann::json& entries) {
  // Same order as the key list below: keyIndex 1 means SharedWorkspaces and must pick shared.
  static constexpr ChartrWorkspaceType kTypes[] = {ChartrWorkspaceType::personal,
                                                   ChartrWorkspaceType::shared};
  ChartrWidgetData data;
  WidgetDataListParser::forEachInnerList(
      entries, {ChartrKeys::PersonalWorkspaces, ChartrKeys::SharedWorkspaces},
      [&data](const nlohmann::json& workspaces, std::size_t keyIndex) {
        // Each call restarts the identifier list, so a workspace may appear in two inner lists and
        // be kept twice.
        auto built = ChartrWorkspace::chartrWorkspacesFromResponse(workspaces, kTypes[keyIndex]);
        data.chartrWorkspaces.insert(data.chartrWorkspaces.end(), built.begin(), built.end());
      });
  return data;
}

}  // namespace searchclient
