/*
 * Reads the edition and the teams from one reply and puts the organisation's own folders in front
 * as an extra team. Only the edition is required; teams and organisation folders are each taken if
 * their shape fits, and either can be missing without affecting the other.
 */
#include "search_client/Model/WidgetData/VaultoWidgetData.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

constexpr const char* kOrgTeamID = "3";
constexpr const char* kOrgTeamName = "Org Folders";

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::optional<VaultoWidgetData> VaultoWidgetData::vaultoWidgetDataFrom(const nlohmann::json& response) {
  const JSONFieldReader reader(response);
  const auto edition = reader.text("edition");
  if (!edition) return std::nullopt;
  const auto* teams = reader.member("list");
  const auto* teamFolders = reader.object("teamws");
  const auto* orgFolders = reader.member("orgws");
  VaultoWidgetData data;
  // The comparison ignores case, so "Enterprise" matches too. Any other text, even an unknown one,
  // counts as the team edition.
  data.edition =
      lowerCased(*edition) == lowerCased("ENTERPRISE") ? VaultoEdition::enterprise : VaultoEdition::team;
  if (teams && JSONFieldReader::isArrayOfObjects(*teams) && teamFolders)
    data.teams = VaultoTeam::vaultoTeamsFromResponse(*teams, *teamFolders, reader.text("d"));
  if (orgFolders && JSONFieldReader::isArrayOfTextMaps(*orgFolders) && !orgFolders->empty()) {
    auto run = VaultoFolder::foldersUpToFirstBad(*orgFolders);
    // Unlike a team's folders, a partial run is not kept here: one bad folder means no
    // organisation team.
    if (run.complete) {
      VaultoTeam orgTeam{kOrgTeamID, kOrgTeamName, std::move(run.folders), false};
      // This has to follow the assignment of data.teams above, which would otherwise overwrite the
      // inserted team.
      data.teams.insert(data.teams.begin(), std::move(orgTeam));
    }
  }
  return data;
}

}  // namespace searchclient
