/*
 * Builds storage teams and attaches their folders, which arrive apart from the teams in an object
 * keyed by team identifier. It works in two passes, first the teams and then the folders, so a bad
 * folder cannot shorten the list of teams.
 */
#include "search_client/Model/WidgetData/VaultoTeam.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

WidgetDataOutcome<VaultoTeam> VaultoTeam::fromDictionary(const nlohmann::json& dictionary) {
  auto outcome = VaultoFolder::fromDictionary(dictionary);
  auto* named = std::get_if<VaultoFolder>(&outcome);
  // An outcome without a folder holds the error, which is passed on unchanged.
  if (!named) return std::get<WidgetDataErrorTypes>(outcome);
  return VaultoTeam{std::move(named->id), std::move(named->name), {}, false};
}

std::vector<VaultoTeam> VaultoTeam::vaultoTeamsFromResponse(const nlohmann::json& teams,
                                                            const nlohmann::json& teamFolders,
                                                            const std::optional<std::string>& defaultTeamID) {
  std::vector<VaultoTeam> result;
  if (!teams.is_array()) return result;
  for (const auto& object : teams) {
    auto outcome = fromDictionary(object);
    auto* team = std::get_if<VaultoTeam>(&outcome);
    // Leaves before the folder pass, so the teams built so far are returned with empty folder
    // lists.
    if (!team) return result;
    // An absent default identifier equals no text, so then no team is marked.
    team->isDefault = defaultTeamID == team->id;
    result.push_back(std::move(*team));
  }
  for (auto& team : result) {
    const auto* folders = JSONFieldReader(teamFolders).member(team.id.c_str());
    if (!folders || !folders->is_array()) continue;
    auto run = VaultoFolder::foldersUpToFirstBad(*folders);
    team.folders = std::move(run.folders);
    // The folders before the bad one stay with this team, but the teams after it get none, even if
    // their own lists are good.
    if (!run.complete) break;
  }
  return result;
}

}  // namespace searchclient
