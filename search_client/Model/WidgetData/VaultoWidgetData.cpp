#include "search_client/Model/WidgetData/VaultoWidgetData.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

constexpr const char* kOrgTeamID = "3";
constexpr const char* kOrgTeamName = "Org Folders";

template <typename Named>
WidgetDataOutcome<Named> namedFrom(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  auto id = reader.nonEmptyText("id");
  if (!id) return WidgetDataErrorTypes::missingField("id");
  auto name = reader.nonEmptyText("n");
  if (!name) return WidgetDataErrorTypes::missingField("n");
  Named named;
  named.id = std::move(*id);
  named.name = std::move(*name);
  return named;
}

// The folders built, up to the first bad one; `complete` tells whether every one was built.
std::vector<VaultoFolder> foldersUpToFirstBad(const nlohmann::json& objects, bool& complete) {
  std::vector<VaultoFolder> folders;
  complete = true;
  for (const auto& object : objects) {
    auto outcome = VaultoFolder::fromDictionary(object);
    if (auto* folder = std::get_if<VaultoFolder>(&outcome)) {
      folders.push_back(std::move(*folder));
      continue;
    }
    complete = false;
    break;
  }
  return folders;
}

std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

WidgetDataOutcome<VaultoFolder> VaultoFolder::fromDictionary(const nlohmann::json& dictionary) {
  return namedFrom<VaultoFolder>(dictionary);
}

WidgetDataOutcome<VaultoTeam> VaultoTeam::fromDictionary(const nlohmann::json& dictionary) {
  return namedFrom<VaultoTeam>(dictionary);
}

std::vector<VaultoTeam> VaultoTeam::vaultoTeamsFromResponse(const nlohmann::json& teams,
                                                            const nlohmann::json& teamFolders,
                                                            const std::optional<std::string>& defaultTeamID) {
  std::vector<VaultoTeam> result;
  if (!teams.is_array()) return result;
  for (const auto& object : teams) {
    auto outcome = fromDictionary(object);
    auto* team = std::get_if<VaultoTeam>(&outcome);
    if (!team) return result;
    team->isDefault = defaultTeamID == team->id;
    result.push_back(std::move(*team));
  }
  for (auto& team : result) {
    const auto* folders = JSONFieldReader(teamFolders).member(team.id.c_str());
    if (!folders || !folders->is_array()) continue;
    bool complete = true;
    team.folders = foldersUpToFirstBad(*folders, complete);
    if (!complete) break;
  }
  return result;
}

std::optional<VaultoEdition> vaultoEditionFromRawValue(std::int64_t value) {
  if (value != 0 && value != 1) return std::nullopt;
  return static_cast<VaultoEdition>(value);
}

std::optional<VaultoWidgetData> VaultoWidgetData::vaultoWidgetDataFrom(const nlohmann::json& response) {
  const JSONFieldReader reader(response);
  const auto edition = reader.text("edition");
  if (!edition) return std::nullopt;
  const auto* teams = reader.member("list");
  const auto* teamFolders = reader.object("teamws");
  const auto* orgFolders = reader.member("orgws");
  VaultoWidgetData data;
  data.edition =
      lowerCased(*edition) == lowerCased("ENTERPRISE") ? VaultoEdition::enterprise : VaultoEdition::team;
  if (teams && teams->is_array() && teamFolders)
    data.teams = VaultoTeam::vaultoTeamsFromResponse(*teams, *teamFolders, reader.text("d"));
  if (orgFolders && JSONFieldReader::isArrayOfTextMaps(*orgFolders) && !orgFolders->empty()) {
    bool complete = true;
    auto folders = foldersUpToFirstBad(*orgFolders, complete);
    if (complete) {
      VaultoTeam orgTeam{kOrgTeamID, kOrgTeamName, std::move(folders), false};
      data.teams.insert(data.teams.begin(), std::move(orgTeam));
    }
  }
  return data;
}

}  // namespace searchclient
