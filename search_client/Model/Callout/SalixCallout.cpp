/*
 * Turns a sales record's two field groups into rows for display, and names the field that titles a
 * record of a given module. Each group is read on its own, so a malformed one leaves the other
 * intact.
 */
#include "search_client/Model/Callout/SalixCallout.h"

#include <map>
#include <nlohmann/json.hpp>

#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Networks/KSAPIClient.h"

namespace searchclient {
namespace {

std::vector<SalixFieldData> fieldsUnder(const JSONFieldReader& reader, const char* key) {
  std::vector<SalixFieldData> fields;
  // One value that is not a text makes the whole group come back empty, not just that row.
  const auto map = reader.textMap(key);
  if (!map) return fields;
  for (const auto& [label, value] : *map) {
    if (!label.empty() && !value.empty()) fields.push_back({label, value});
  }
  return fields;
}

}  // namespace

SalixCallout::SalixCallout(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  impFields = fieldsUnder(reader, "impFields");
  extraFields = fieldsUnder(reader, "extraFields");
}

std::string SalixCallout::getTitleFieldName(const std::string& moduleName) {
  using Modules = KSAPIClient::SalixModulesNames;
  static const std::map<std::string, std::string> titles = {
      {Modules::Accounts, "Account Name"},
      {Modules::Contacts, "Full Name"},
      {Modules::Leads, "Full Name"},
      {Modules::Campaigns, "Campaign Name"},
      {Modules::Potentials, "Potential Name"},
      {Modules::Solutions, "Solution Title"},
      {Modules::Notes, "Note Title"},
      {Modules::Tasks, "Subject"},
      {Modules::Events, "Title"},
      {Modules::Calls, "Subject"},
      {Modules::Cases, "Subject"},
  };
  // The match is exact, and find is used because operator[] cannot be called on a const map.
  const auto title = titles.find(moduleName);
  return title == titles.end() ? std::string() : title->second;
}

}  // namespace searchclient
