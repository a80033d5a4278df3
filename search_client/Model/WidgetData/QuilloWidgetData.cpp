/*
 * Builds mail accounts, with their folders and tags, from the accounts array of a reply. The
 * shared list parser walks the array; for each object the account's own fields are parsed first,
 * and only an account that succeeds is then given its "fArr" folders and "lArr" tags. An unusable
 * folder or tag is left out and the account stays, while a bad required field drops the account
 * and is reported by the shared parser.
 */
#include "search_client/Model/WidgetData/QuilloWidgetData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/WidgetDataListParser.h"
#include "search_client/Utils/Base10Integer.h"

namespace searchclient {
namespace {

constexpr const char* kTagParseMessage = "Error while parsing mail tag data";
const WidgetDataListTexts kAccountTexts{"quillos", "Error while parsing Quillo account data"};

// Parses as 64 bits first so that the range can be tested before the narrowing cast. "2147483648"
// parses but is one above the 32-bit maximum, so it gives nothing, as does an absent text.
std::optional<std::int32_t> int32Of(const std::optional<std::string>& text) {
  const auto value = text ? Base10Integer::parse(*text) : std::nullopt;
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

}  // namespace

std::optional<QuilloFolder> QuilloFolder::fromEntry(const std::string& entry) {
  const auto comma = entry.find(',');
  if (comma == std::string::npos) return std::nullopt;
  const auto id = Base10Integer::parse(std::string_view(entry).substr(0, comma));
  if (!id) return std::nullopt;
  const auto nameEnd = entry.find(',', comma + 1);
  return QuilloFolder{
      *id, entry.substr(comma + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - comma - 1)};
}

std::vector<QuilloFolder> QuilloFolder::foldersFromEntries(const nlohmann::json& entries) {
  std::vector<QuilloFolder> folders;
  // One element that is not a text empties the whole result, while a text that does not parse as a
  // folder loses only its own place.
  if (!JSONFieldReader::isArrayOfTexts(entries)) return folders;
  for (const auto& entry : entries) {
    if (auto folder = fromEntry(entry.get<std::string>())) folders.push_back(std::move(*folder));
  }
  return folders;
}

WidgetDataOutcome<QuilloTag> QuilloTag::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  const auto id = reader.base10("ID");
  if (!id) return WidgetDataErrorTypes::missingField("ID");
  const auto name = reader.text("NAME");
  if (!name) return WidgetDataErrorTypes::missingField("NAME");
  const auto color = reader.text("COLOR");
  if (!color) return WidgetDataErrorTypes::missingField("COLOR");
  return QuilloTag{*id, *name, *color};
}

std::vector<QuilloTag> QuilloTag::quilloTagsFromResponse(const nlohmann::json& labels) {
  std::vector<QuilloTag> tags;
  // The shape is tested for the array as a whole, so a misshapen label gives no tags at all; only
  // a missing field is handled label by label below.
  if (!JSONFieldReader::isArrayOfTextMaps(labels)) return tags;
  for (const auto& label : labels) {
    auto outcome = fromDictionary(label);
    if (auto* tag = std::get_if<QuilloTag>(&outcome))
      tags.push_back(std::move(*tag));
    else
      SearchClientKitLogger::warningLog(kTagParseMessage);
  }
  return tags;
}

// Identifier, email address and type are required and checked in that order, so the first one that
// fails names the error. The folder and tag lists are not touched here; quilloAccountsFromResponse
// fills them afterwards.
WidgetDataOutcome<QuilloAccount> QuilloAccount::fromDictionary(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  QuilloAccount account;
  const auto id = reader.base10("accountId");
  if (!id) return WidgetDataErrorTypes::missingField("accountId");
  account.accountID = *id;
  const auto email = reader.text("emailAddr");
  if (!email) return WidgetDataErrorTypes::missingField("emailAddr");
  account.email = *email;
  // An absent type, one that is not a number and one outside 32 bits all end as the same
  // missing-field error.
  const auto type = int32Of(reader.text("accountType"));
  if (!type) return WidgetDataErrorTypes::missingField("accountType");
  account.accountType = *type;
  account.displayName = reader.textOr("displayName", "");
  // A flag that cannot be read counts as false and does not fail the account.
  account.isDefault = reader.booleanOrBit("isDefault").value_or(false);
  return account;
}

std::vector<QuilloAccount> QuilloAccount::quilloAccountsFromResponse(const nlohmann::json& accounts) {
  return WidgetDataListParser::itemsOf<QuilloAccount>(
      accounts, kAccountTexts, [](const nlohmann::json& object) -> WidgetDataOutcome<QuilloAccount> {
        auto outcome = fromDictionary(object);
        // The pointer refers into outcome, so the lists assigned below end up in the account that
        // is returned. An error skips this block and goes back unchanged for the list parser to
        // report.
        if (auto* account = std::get_if<QuilloAccount>(&outcome)) {
          const JSONFieldReader reader(object);
          // Without the key the list keeps its initial value; a missing "fArr" or "lArr" is not an
          // error.
          if (const auto* folders = reader.member("fArr"))
            account->mailFolders = QuilloFolder::foldersFromEntries(*folders);
          if (const auto* labels = reader.member("lArr"))
            account->mailTags = QuilloTag::quilloTagsFromResponse(*labels);
        }
        return outcome;
      });
}

}  // namespace searchclient
