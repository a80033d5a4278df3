/*
 * Checks the JSON shape of a reply piece by piece and hands what fits to the record types' own
 * parse functions. For widget data, control runs from widgetDataFrom(), which needs a usable
 * account first, through accessibleServices() to parseBlocks(), which fills the response in place.
 * serviceDataFrom() is a separate path that picks one parse by the action string. The settings
 * narrow both paths: they limit the service names and the Helpa modules that get through.
 */
#include "search_client/Model/WidgetData/WidgetDataReplyParser.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "search_client/Config/ClientKitEventTracker.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/JSONFieldReader.h"
#include "search_client/Model/WidgetData/BillrOrg.h"
#include "search_client/Model/WidgetData/LedgrOrg.h"
#include "search_client/Model/WidgetData/WidgetResponseJSONKeys.h"
#include "search_client/WidgetData/WidgetDataRequestParams.h"

namespace searchclient {
namespace {

using ReplyKeys = WidgetResponseJSONKeys;
using ReplyActions = WidgetDataRequestParamConstants;

// Callers must have checked the value with isArrayOfTexts() first, because get<std::string>()
// throws on an element that is not a string.
std::vector<std::string> textsOf(const nlohmann::json& array) {
  std::vector<std::string> texts;
  for (const auto& text : array) texts.push_back(text.get<std::string>());
  return texts;
}

// The labels of a label reply: a label without a usable key is told to the host, unlike inside an
// account block.
std::vector<QuilloTag> labelsOfReply(const nlohmann::json& reply) {
  std::vector<QuilloTag> tags;
  for (const auto& label : reply) {
    auto outcome = QuilloTag::fromDictionary(label);
    if (auto* tag = std::get_if<QuilloTag>(&outcome)) {
      tags.push_back(std::move(*tag));
      continue;
    }
    // std::get would throw on another alternative, so this line relies on the outcome being either
    // a tag or an error.
    const auto& error = std::get<WidgetDataErrorTypes>(outcome);
    // The host is told just when the error names its missing field; other errors go no further
    // than the log line below.
    if (error.kind() == WidgetDataErrorTypes::Kind::MissingFieldError && error.fieldName())
      ClientKitEventTracker::invalidWidgetData("quillos", *error.fieldName());
    SearchClientKitLogger::warningLog("Error while parsing mail tag data");
  }
  return tags;
}

}  // namespace

std::vector<std::string> WidgetDataReplyParser::accessibleServices(const nlohmann::json& reply) const {
  const JSONFieldReader reader(reply);
  const auto* taken = reader.member(ReplyKeys::ServiceList);
  // An absent, malformed or empty first list falls back to the second key. The fallback may itself
  // be empty, which gives an empty result.
  if (!taken || !JSONFieldReader::isArrayOfTexts(*taken) || taken->empty()) {
    taken = reader.member(ReplyKeys::ServiceArrayList);
    // Dropped here so that textsOf() does not meet a value that would make it throw.
    if (taken && !JSONFieldReader::isArrayOfTexts(*taken)) taken = nullptr;
  }
  std::vector<std::string> services;
  if (!taken) return services;
  const auto& supported = settings_.supportedServices;
  // Order and duplicates of the reply are kept: with "a" and "b" supported, a reply of b, x, b
  // gives b, b. The names can be moved out because textsOf() returned its own copies.
  for (auto& service : textsOf(*taken)) {
    if (std::find(supported.begin(), supported.end(), service) != supported.end())
      services.push_back(std::move(service));
  }
  return services;
}

std::optional<WidgetDataResponse> WidgetDataReplyParser::widgetDataFrom(const nlohmann::json& reply) const {
  const auto* userInfo = JSONFieldReader(reply).object(ReplyKeys::UserInfo);
  // The account comes first since a response cannot be built without one; the other blocks are not
  // looked at when it fails.
  auto account = userInfo ? UserAccount::fromDictionary(*userInfo) : std::nullopt;
  if (!account) return std::nullopt;
  // The service list is set here even if it is empty, so a missing list does not stop the reply
  // from being parsed.
  WidgetDataResponse response(accessibleServices(reply), std::move(*account));
  parseBlocks(reply, response);
  return response;
}

// The blocks are independent: one with the wrong shape leaves its own field absent and the next is
// still read. A block with the right shape sets its field even if its items were dropped.
void WidgetDataReplyParser::parseBlocks(const nlohmann::json& reply, WidgetDataResponse& response) const {
  const JSONFieldReader reader(reply);
  const auto arrayOfObjects = [&reader](const char* key) {
    const auto* block = reader.member(key);
    return block && JSONFieldReader::isArrayOfObjects(*block) ? block : nullptr;
  };
  if (const auto* block = arrayOfObjects(ReplyKeys::QuilloWidgetData::WidgetData))
    response.quilloWidgetData = QuilloWidgetData{QuilloAccount::quilloAccountsFromResponse(*block)};
  if (const auto* block = arrayOfObjects(ReplyKeys::SalixWidgetData::WidgetData))
    response.salixWidgetData = SalixWidgetData{SalixModule::salixModulesFromResponse(*block)};
  if (const auto* block = arrayOfObjects(ReplyKeys::TriboWidgetData::WidgetData))
    response.triboWidgetData = TriboWidgetData{TriboNetwork::triboNetworksFromResponse(*block)};
  if (const auto* block = arrayOfObjects(ReplyKeys::RereverovWidgetData::WidgetData))
    response.rereverovWidgetData = RereverovWidgetData{RereverovOrg::rereverovOrgsFromResponse(*block)};
  if (const auto* block = arrayOfObjects(ReplyKeys::HelpaWidgetData::WidgetData))
    response.helpaWidgetData = HelpaWidgetData::fromBlock(*block, settings_.supportedHelpaModules);
  if (const auto* block = arrayOfObjects(ReplyKeys::LorraWidgetData::WidgetData))
    response.lorraWidgetData = LorraWidgetData::fromEntries(*block);
  if (const auto* block = arrayOfObjects(ReplyKeys::ChartrWidgetData::WidgetData))
    response.chartrWidgetData = ChartrWidgetData::fromEntries(*block);
  if (const auto* block = arrayOfObjects(ReplyKeys::WebSiteWidgetData::WidgetData))
    response.webSiteWidgetData = WebSiteWidgetData{WebSiteService::websiteServicesFromResponse(*block)};
  // Just the first element is read. The emptiness check has to come before front(), which is
  // undefined on an empty array.
  if (const auto* block = arrayOfObjects(ReplyKeys::StaffaWidgetData::WidgetData); block && !block->empty())
    response.staffaWidgetData =
        StaffaWidgetData{StaffaDepartment::staffaDepartmentsFromResponse(block->front())};
  // An accounting block of fewer than two values is read like one of another type.
  const auto accountingBlock = [&reader](const char* key) {
    // The size check keeps block[0] and block[1] in range below; indexing a const array past its
    // end is undefined.
    const auto* block = reader.member(key);
    return block && block->is_array() && block->size() >= 2 ? block : nullptr;
  };
  // Expects an array of organisations followed by an object of modules. Two values of other types,
  // such as [{}, {}], set the field with no organisations, whereas a single value, such as [[]],
  // leaves the field absent.
  const auto orgsOf = [](const nlohmann::json& block, const auto& parse) {
    const auto& orgs = block[0];
    const auto& modules = block[1];
    return orgs.is_array() && modules.is_object() ? parse(orgs, modules) : std::vector<AccountingOrg>();
  };
  if (const auto* block = accountingBlock(ReplyKeys::LedgrWidgetData::WidgetData))
    response.ledgrWidgetData = LedgrWidgetData{orgsOf(*block, LedgrOrg::ledgrOrgsFromResponse)};
  if (const auto* block = accountingBlock(ReplyKeys::BillrWidgetData::WidgetData))
    response.billrWidgetData = BillrWidgetData{orgsOf(*block, BillrOrg::billrOrgsFromResponse)};
  // This block lists plain strings, so it needs the text check instead of arrayOfObjects.
  if (const auto* block = reader.member(ReplyKeys::BlastrWidgetData::WidgetData);
      block && JSONFieldReader::isArrayOfTexts(*block))
    response.blastrWidgetData = BlastrWidgetData::fromModuleList(textsOf(*block));
  // As with Staffa, the first element carries the data and the check guards front().
  if (const auto* block = arrayOfObjects(ReplyKeys::VaultoWidgetData::WidgetData); block && !block->empty())
    response.vaultoWidgetData = VaultoWidgetData::vaultoWidgetDataFrom(block->front());
}

ServiceDataResponse WidgetDataReplyParser::serviceDataFrom(const std::string& action,
                                                           const nlohmann::json& reply) const {
  ServiceDataResponse response;
  if (action == ReplyActions::HelpaWidgetDataAPIParams::FetchHelpaModules) {
    response.helpaModules = HelpaModule::helpaModulesFromResponse(reply, settings_.supportedHelpaModules);
  } else if (action == ReplyActions::QuilloWidgetDataAPIParams::FetchMailFolders) {
    response.quilloFolders = QuilloFolder::foldersFromEntries(reply);
  } else if (action == ReplyActions::QuilloWidgetDataAPIParams::FetchMailTags) {
    // The shape is checked here before the labels are walked; the Helpa and folder branches pass
    // the reply on as it is.
    if (JSONFieldReader::isArrayOfTextMaps(reply)) response.quilloTags = labelsOfReply(reply);
  } else if (action == ReplyActions::StaffaWidgetDataAPIParams::FetchUserAvailability) {
    // When the flag cannot be read the user counts as not available, so this action sets the field
    // either way.
    response.isStaffaUserAvailable =
        JSONFieldReader(reply).boolean(ReplyKeys::IsUserAvailable).value_or(false);
  }
  return response;
}

}  // namespace searchclient
