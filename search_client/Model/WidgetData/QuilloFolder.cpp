/*
 * Turns comma-separated folder texts into folder records. The list function checks the shape of
 * the whole array first, then hands each text to the single-entry parser and keeps the folders
 * that come back.
 */
#include "search_client/Model/WidgetData/QuilloFolder.h"

#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Utils/Base10Integer.h"

namespace searchclient {

std::optional<QuilloFolder> QuilloFolder::fromEntry(const std::string& entry) {
  const auto comma = entry.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto id = Base10Integer::parse(std::string_view(entry).substr(0, comma));
  if (!id) return std::nullopt;
  // In "12,Inbox,x" the commas sit at 2 and 8, so the name takes 8 - 2 - 1 = 5 characters. With no
  // second comma it runs to the end, and "12," gives an empty name.
  const auto nameEnd = entry.find(',', comma + 1);
  return QuilloFolder{
      *id, entry.substr(comma + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - comma - 1)};
}

std::vector<QuilloFolder> QuilloFolder::foldersFromEntries(const nlohmann::json& entries) {
  std::vector<QuilloFolder> folders;
  if (!JSONFieldReader::isArrayOfTexts(entries)) return folders;
  for (const auto& entry : entries) {
    if (auto folder = fromEntry(entry.get<std::string>())) folders.push_back(std::move(*folder));
  }
  return folders;
}

}  // namespace searchclient
