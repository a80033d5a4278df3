/*
 * Builds storage folders from JSON objects. The run function collects folders until one fails and
 * says through its flag whether that happened, which leaves each caller to keep or refuse a
 * partial list.
 */
#include "search_client/Model/WidgetData/VaultoFolder.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {

WidgetDataOutcome<VaultoFolder> VaultoFolder::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  auto id = reader.nonEmptyText("id");
  if (!id) return WidgetDataErrorTypes::missingField("id");
  auto name = reader.nonEmptyText("n");
  if (!name) return WidgetDataErrorTypes::missingField("n");
  return VaultoFolder{std::move(*id), std::move(*name)};
}

VaultoFolder::FolderRun VaultoFolder::foldersUpToFirstBad(const nlohmann::json& objects) {
  FolderRun run;
  for (const auto& object : objects) {
    auto outcome = fromDictionary(object);
    auto* folder = std::get_if<VaultoFolder>(&outcome);
    if (!folder) {
      // For a good, a bad and a good object the run holds one folder and is incomplete; the third
      // is never read. An empty array gives an empty, complete run.
      run.complete = false;
      break;
    }
    run.folders.push_back(std::move(*folder));
  }
  return run;
}

}  // namespace searchclient
