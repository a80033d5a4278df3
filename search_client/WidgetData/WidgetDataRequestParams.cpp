/*
 * Builds widget-data and service-data requests and turns them into URL components. The builders
 * share one set of fields through inheritance, and the constructor chosen fixes the API path.
 * Building copies path and fields into a request, whose parameters are worked out when the URI is
 * asked for. The action is kept as text and mapped back through the name table to select the keys
 * that go with it.
 */
#include "search_client/WidgetData/WidgetDataRequestParams.h"

#include <array>
#include <utility>

#include "search_client/Model/APIRequestParamConstants.h"

namespace searchclient {
namespace {

using Action = WidgetDataRequestParams::ServiceDataActionName;

// Serves both directions of the mapping, so the names must stay distinct. A new action needs a row
// here and a larger array size, and its own branch in toRequestURI if it has keys of its own. Four
// of these texts are repeated in WidgetDataRequestParamConstants and must stay equal to them.
constexpr std::array<std::pair<Action, std::string_view>, 6> kActionNames = {{
    {Action::FetchUserAvailability, "fetchUserAvailability"},
    {Action::FetchMailFolderDetails, "fetchMailFolderDetails"},
    {Action::FetchMailLabelDetails, "fetchMailLabelDetails"},
    {Action::FetchHelpaModuleDetails, "fetchHelpaModuleDetails"},
    {Action::FetchPersonalContacts, "fetchPersonalContacts"},
    {Action::FetchOrgContacts, "fetchOrgContacts"},
}};

// Keeps the key among the parameters with an explicit null instead of dropping it.
template <typename Value>
platform::PropertyValue valueOrNull(const std::optional<Value>& value) {
  return value ? platform::PropertyValue(*value) : platform::PropertyValue(nullptr);
}

}  // namespace

// Gives an empty view for an action without a row in the table.
std::string_view WidgetDataRequestParams::rawValue(ServiceDataActionName action) {
  for (const auto& [candidate, name] : kActionNames) {
    if (candidate == action) return name;
  }
  return {};
}

std::optional<WidgetDataRequestParams::ServiceDataActionName> WidgetDataRequestParams::actionFromRawValue(
    std::string_view text) {
  for (const auto& [action, name] : kActionNames) {
    if (name == text) return action;
  }
  return std::nullopt;
}

using Params = WidgetDataRequestParams;

// Delegates to the constructor taking a path, which the service-data builder also uses to put its
// own path in place.
Params::WidgetDataRequestParamsBuilder::WidgetDataRequestParamsBuilder()
    : WidgetDataRequestParamsBuilder(APIRequestParamConstants::APIPaths::WidgetData) {}

Params::WidgetDataRequestParamsBuilder::WidgetDataRequestParamsBuilder(std::string apiPath)
    : APIRequestParamsBuilder(std::move(apiPath)) {}

// The request's constructor is private, so std::make_shared could not reach it; the nested builder
// can.
std::shared_ptr<Params> Params::WidgetDataRequestParamsBuilder::build() const {
  return std::shared_ptr<Params>(new Params(apiPath(), fields_));
}

Params::ServiceDataRequestParamsBuilder::ServiceDataRequestParamsBuilder()
    : WidgetDataRequestParamsBuilder(APIRequestParamConstants::APIPaths::ServiceWidgetData) {}

// Returns this builder's type, not the derived one. In a chain the setters of a derived builder
// must therefore come first: setQuilloAccID(7).setServiceName(...) compiles, the reverse order
// does not. The values themselves may be set in either order.
Params::ServiceDataRequestParamsBuilder& Params::ServiceDataRequestParamsBuilder::setServiceName(
    std::string serviceName) {
  fields_.serviceName = std::move(serviceName);
  return *this;
}

Params::ServiceDataRequestParamsBuilder& Params::ServiceDataRequestParamsBuilder::setAction(
    ServiceDataActionName action) {
  // Stores the raw text, which toRequestURI sends and maps back to the action.
  fields_.action = std::string(rawValue(action));
  return *this;
}

Params::QuilloServiceDataRequestParamsBuilder& Params::QuilloServiceDataRequestParamsBuilder::setQuilloAccID(
    std::int64_t accountID) {
  fields_.mailAccountID = accountID;
  return *this;
}

Params::QuilloServiceDataRequestParamsBuilder&
Params::QuilloServiceDataRequestParamsBuilder::setQuilloAccType(std::string accountType) {
  fields_.mailAccountType = std::move(accountType);
  return *this;
}

Params::HelpaServiceDataRequestParamsBuilder& Params::HelpaServiceDataRequestParamsBuilder::setHelpaPortalID(
    std::int64_t id) {
  fields_.helpaPortalID = id;
  return *this;
}

Params::StaffaServiceDataRequestParamsBuilder& Params::StaffaServiceDataRequestParamsBuilder::setStaffaKUID(
    std::int64_t kuid) {
  fields_.staffaKUID = kuid;
  return *this;
}

Params::UserContactsDownloadRequestParamsBuilder&
Params::UserContactsDownloadRequestParamsBuilder::setStartIndex(std::int16_t start) {
  fields_.contactFetchStart = start;
  return *this;
}

Params::UserContactsDownloadRequestParamsBuilder&
Params::UserContactsDownloadRequestParamsBuilder::setFetchSize(std::int16_t size) {
  fields_.contactFetchSize = size;
  return *this;
}

// Start and size come from the download builder it extends; its setters return that type, so the
// query goes first in a chain.
Params::UserContactsSearchRequestParamsBuilder& Params::UserContactsSearchRequestParamsBuilder::setQuery(
    std::string query) {
  fields_.contactSearchQuery = std::move(query);
  return *this;
}

Params::WidgetDataRequestParams(std::string apiPath, Fields fields)
    : APIRequestParams(std::move(apiPath)), fields_(std::move(fields)) {}

// A request without an action has no parameters, even if other fields are set. With an action,
// fields that belong to a different action are left out: a portal ID set beside
// fetchMailFolderDetails is not sent, while a missing account ID goes out as a null accId.
SearchAPIURLComponents Params::toRequestURI() const {
  SearchAPIURLComponents::Parameters parameters;
  if (const auto& action = fields_.action) {
    parameters["action"] = *action;
    parameters["searchType"] = valueOrNull(fields_.serviceName);
    // Text outside the table gives no action; the comparisons below then all fail and just action
    // and searchType are sent.
    const auto known = actionFromRawValue(*action);
    if (known == Action::FetchMailFolderDetails || known == Action::FetchMailLabelDetails) {
      parameters["accId"] = valueOrNull(fields_.mailAccountID);
    } else if (known == Action::FetchHelpaModuleDetails) {
      parameters["portalId"] = valueOrNull(fields_.helpaPortalID);
    } else if (known == Action::FetchUserAvailability) {
      parameters["kuid"] = valueOrNull(fields_.staffaKUID);
    } else if (known == Action::FetchPersonalContacts || known == Action::FetchOrgContacts) {
      parameters["start"] = valueOrNull(fields_.contactFetchStart);
      parameters["limit"] = valueOrNull(fields_.contactFetchSize);
      // Unlike start and limit, an unset query is omitted, so a plain download carries no query
      // key.
      if (fields_.contactSearchQuery) parameters["query"] = *fields_.contactSearchQuery;
    }
  }
  return SearchAPIURLComponents(searchServerURL(), apiPath(), std::move(parameters));
}

}  // namespace searchclient
