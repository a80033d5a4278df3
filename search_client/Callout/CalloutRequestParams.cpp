/*
 * Builds the request for one result's detail record and works out which parameters each service
 * sends. A service's builder fixes the service name in its constructor, its setters fill a shared
 * Fields record, and build() copies that record into a request. toRequestURI() then branches on
 * the service name and reads only that service's fields. A new service therefore needs a builder,
 * its fields and a branch in toRequestURI().
 */
#include "search_client/Callout/CalloutRequestParams.h"

#include <utility>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitLogger.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"

namespace searchclient {
namespace {

using Services = KSClientServiceNameConstants;
using BlastrModules = KSAPIClient::BlastrModules;

// Keeps a key in the request when its value is unset: 5 stays 5, while an absent value becomes
// null. An empty text counts as set and stays an empty text. Both arms name PropertyValue because
// the conditional needs one common type.
template <typename Value>
platform::PropertyValue valueOrNull(const std::optional<Value>& value) {
  return value ? platform::PropertyValue(*value) : platform::PropertyValue(nullptr);
}

// Adds the module and the keys that belong to it: the email for Contacts, the list key for Lists,
// or the three campaign values for Campaigns. Values set for another module are ignored.
void addBlastrKeys(const CalloutRequestParams::Fields& fields,
                   SearchAPIURLComponents::Parameters& parameters) {
  const auto& module = fields.blastrModule;
  // An absent optional compares unequal to every name, so an unset module also returns here,
  // before it is dereferenced below. The request then carries only "searchType".
  if (module != BlastrModules::Contacts && module != BlastrModules::Lists &&
      module != BlastrModules::Campaigns)
    return;
  parameters["module"] = *module;
  if (module == BlastrModules::Contacts) {
    parameters["emailid"] = valueOrNull(fields.BlastrEmail);
  } else if (module == BlastrModules::Lists) {
    parameters["listKey"] = valueOrNull(fields.BlastrListKey);
  } else {
    // Only Campaigns is left at this point. A module added to the check above would also land here
    // unless it got its own branch.
    parameters["campaignkey"] = valueOrNull(fields.campaignDetail_Key);
    parameters["version"] = valueOrNull(fields.campaignDetail_Version);
    parameters["campaigntype"] = valueOrNull(fields.campaignsDetail_Type);
  }
}

}  // namespace

using Params = CalloutRequestParams;

Params::CalloutRequestParamsBuilder::CalloutRequestParamsBuilder()
    : APIRequestParamsBuilder(APIRequestParamConstants::APIPaths::Callout) {}

// Delegates to set the callout path, then names the service; every service's builder comes through
// here.
Params::CalloutRequestParamsBuilder::CalloutRequestParamsBuilder(std::string serviceName)
    : CalloutRequestParamsBuilder() {
  fields_.serviceName = std::move(serviceName);
}

// Returns the common builder, not the service's own, so in a chain it must follow the service's
// setters: setQuilloMsgID(7).setClickPostion(2) compiles, the reverse order does not.
Params::CalloutRequestParamsBuilder& Params::CalloutRequestParamsBuilder::setClickPostion(
    std::int64_t position) {
  fields_.position = position;
  return *this;
}

// Does not check that the service's fields were set; a missing one shows up only as a null or
// left-out key in toRequestURI().
std::shared_ptr<Params> Params::CalloutRequestParamsBuilder::build() const {
  return std::shared_ptr<Params>(new Params(apiPath(), fields_));
}

Params::QuilloCalloutRequestParamsBuilder::QuilloCalloutRequestParamsBuilder()
    : CalloutRequestParamsBuilder(Services::Quillo) {}

Params::QuilloCalloutRequestParamsBuilder& Params::QuilloCalloutRequestParamsBuilder::setQuilloMsgID(
    std::int64_t msgID) {
  fields_.mailMsgID = msgID;
  return *this;
}

Params::QuilloCalloutRequestParamsBuilder& Params::QuilloCalloutRequestParamsBuilder::setQuilloAccID(
    std::int64_t accountID) {
  fields_.mailAccountID = accountID;
  return *this;
}

// Sent as given, whereas the attachment download in AttachmentURLUtil sends "1" for every account.
Params::QuilloCalloutRequestParamsBuilder& Params::QuilloCalloutRequestParamsBuilder::setQuilloAccType(
    std::string accountType) {
  fields_.mailAccountType = std::move(accountType);
  return *this;
}

Params::TriboCalloutRequestParamsBuilder::TriboCalloutRequestParamsBuilder()
    : CalloutRequestParamsBuilder(Services::Tribo) {}

Params::TriboCalloutRequestParamsBuilder& Params::TriboCalloutRequestParamsBuilder::setTriboStreamID(
    std::int64_t streamID) {
  fields_.triboStreamID = streamID;
  return *this;
}

Params::TriboCalloutRequestParamsBuilder& Params::TriboCalloutRequestParamsBuilder::setTriboNetworkID(
    std::int64_t networkID) {
  fields_.triboNetworkID = networkID;
  return *this;
}

// If this is never called, "ctype" is left out instead of sent as null. An empty text given here
// is still sent.
Params::TriboCalloutRequestParamsBuilder& Params::TriboCalloutRequestParamsBuilder::setTriboType(
    std::string type) {
  fields_.cType = std::move(type);
  return *this;
}

Params::HelpaCalloutRequestParamsBuilder::HelpaCalloutRequestParamsBuilder()
    : CalloutRequestParamsBuilder(Services::Helpa) {}

Params::HelpaCalloutRequestParamsBuilder& Params::HelpaCalloutRequestParamsBuilder::setHelpaID(
    std::string entityID) {
  fields_.helpaID = std::move(entityID);
  return *this;
}

Params::HelpaCalloutRequestParamsBuilder& Params::HelpaCalloutRequestParamsBuilder::setHelpaModule(
    std::int64_t module) {
  fields_.helpaModule = module;
  return *this;
}

// An empty mode has the same effect on the request as an absent one: no "mode" key.
Params::HelpaCalloutRequestParamsBuilder& Params::HelpaCalloutRequestParamsBuilder::setHelpaMode(
    std::optional<std::string> mode) {
  fields_.helpaMode = std::move(mode);
  return *this;
}

Params::HelpaCalloutRequestParamsBuilder& Params::HelpaCalloutRequestParamsBuilder::setHelpaPortalID(
    std::int64_t portalID) {
  fields_.helpaPortalID = portalID;
  return *this;
}

// All four values set below are sent on every request of this service, as null where unset.
Params::LorraCalloutRequestParamsBuilder::LorraCalloutRequestParamsBuilder()
    : CalloutRequestParamsBuilder(Services::Lorra) {}

Params::LorraCalloutRequestParamsBuilder& Params::LorraCalloutRequestParamsBuilder::setWikiID(
    std::int64_t wikiID) {
  fields_.wikiID = wikiID;
  return *this;
}

Params::LorraCalloutRequestParamsBuilder& Params::LorraCalloutRequestParamsBuilder::setWikiDocID(
    std::int64_t wikiDocID) {
  fields_.wikiDocID = wikiDocID;
  return *this;
}

// Goes out as "lorraCatId".
Params::LorraCalloutRequestParamsBuilder& Params::LorraCalloutRequestParamsBuilder::setWikiCategoryID(
    std::int64_t categoryID) {
  fields_.wikiCategoryID = categoryID;
  return *this;
}

Params::LorraCalloutRequestParamsBuilder& Params::LorraCalloutRequestParamsBuilder::setWikiType(
    std::int64_t type) {
  fields_.wikiType = type;
  return *this;
}

Params::SalixCalloutRequestParamsBuilder::SalixCalloutRequestParamsBuilder()
    : CalloutRequestParamsBuilder(Services::Salix) {}

Params::SalixCalloutRequestParamsBuilder& Params::SalixCalloutRequestParamsBuilder::setSalixModule(
    std::string module) {
  fields_.salixModule = std::move(module);
  return *this;
}

Params::SalixCalloutRequestParamsBuilder& Params::SalixCalloutRequestParamsBuilder::setSalixEntityID(
    std::string entityID) {
  fields_.salixEntityID = std::move(entityID);
  return *this;
}

// Naming the service is not enough here: without setcampaignsModule() none of the values set below
// is sent.
Params::BlastrCalloutRequestParamsBuilder::BlastrCalloutRequestParamsBuilder()
    : CalloutRequestParamsBuilder(Services::Blastr) {}

// Takes one of the KSAPIClient::BlastrModules names; with any other text, neither the module nor
// its keys are sent. The last module set decides which of the setters below count.
Params::BlastrCalloutRequestParamsBuilder& Params::BlastrCalloutRequestParamsBuilder::setcampaignsModule(
    std::string module) {
  fields_.blastrModule = std::move(module);
  return *this;
}

// Used only with the Contacts module.
Params::BlastrCalloutRequestParamsBuilder& Params::BlastrCalloutRequestParamsBuilder::setEmailID(
    std::string emailID) {
  fields_.BlastrEmail = std::move(emailID);
  return *this;
}

// Used only with the Lists module.
Params::BlastrCalloutRequestParamsBuilder& Params::BlastrCalloutRequestParamsBuilder::setListKey(
    std::string listKey) {
  fields_.BlastrListKey = std::move(listKey);
  return *this;
}

// Used only with the Campaigns module, like the version and the key below.
Params::BlastrCalloutRequestParamsBuilder& Params::BlastrCalloutRequestParamsBuilder::setcampaignDetailType(
    std::string type) {
  fields_.campaignsDetail_Type = std::move(type);
  return *this;
}

Params::BlastrCalloutRequestParamsBuilder&
Params::BlastrCalloutRequestParamsBuilder::setCampaignDetailVersion(std::string version) {
  fields_.campaignDetail_Version = std::move(version);
  return *this;
}

Params::BlastrCalloutRequestParamsBuilder& Params::BlastrCalloutRequestParamsBuilder::setCampaignDetailKey(
    std::string key) {
  fields_.campaignDetail_Key = std::move(key);
  return *this;
}

Params::HelpPageCalloutRequestParamsBuilder::HelpPageCalloutRequestParamsBuilder()
    : CalloutRequestParamsBuilder(Services::HelpPages) {}

Params::HelpPageCalloutRequestParamsBuilder& Params::HelpPageCalloutRequestParamsBuilder::setKBArticleID(
    std::string id) {
  fields_.helpPageArticleID = std::move(id);
  return *this;
}

// Kept as text and apart from Helpa's numeric portal ID, although both are sent as "portalId".
Params::HelpPageCalloutRequestParamsBuilder& Params::HelpPageCalloutRequestParamsBuilder::setHelpPagePortalID(
    std::string portalID) {
  fields_.helpPagePortalID = std::move(portalID);
  return *this;
}

Params::CalloutRequestParams(std::string apiPath, Fields fields)
    : APIRequestParams(std::move(apiPath)), fields_(std::move(fields)) {}

// A Quillo request with only message 7 set gives the service name, msgId 7, and accId and accType
// as null.
SearchAPIURLComponents Params::toRequestURI() const {
  SearchAPIURLComponents::Parameters parameters;
  if (const auto& service = fields_.serviceName) {
    parameters["searchType"] = *service;
    if (service == Services::Quillo) {
      parameters["msgId"] = valueOrNull(fields_.mailMsgID);
      parameters["accId"] = valueOrNull(fields_.mailAccountID);
      parameters["accType"] = valueOrNull(fields_.mailAccountType);
    } else if (service == Services::Salix) {
      parameters["entityId"] = valueOrNull(fields_.salixEntityID);
      parameters["salixMod"] = valueOrNull(fields_.salixModule);
    } else if (service == Services::Lorra) {
      parameters["docId"] = valueOrNull(fields_.wikiDocID);
      parameters["lorraId"] = valueOrNull(fields_.wikiID);
      parameters["lorraCatId"] = valueOrNull(fields_.wikiCategoryID);
      parameters["type"] = valueOrNull(fields_.wikiType);
    } else if (service == Services::Tribo) {
      parameters["streamId"] = valueOrNull(fields_.triboStreamID);
      parameters["networkId"] = valueOrNull(fields_.triboNetworkID);
      // Tested instead of passed through valueOrNull(), so that an unset type adds no key.
      if (fields_.cType) parameters["ctype"] = *fields_.cType;
    } else if (service == Services::Helpa) {
      parameters["portalId"] = valueOrNull(fields_.helpaPortalID);
      parameters["id"] = valueOrNull(fields_.helpaID);
      parameters["module"] = valueOrNull(fields_.helpaModule);
      // The only text here that is also dropped when empty; the presence test must come first, as
      // the optional is dereferenced after it.
      if (fields_.helpaMode && !fields_.helpaMode->empty()) parameters["mode"] = *fields_.helpaMode;
    } else if (service == Services::HelpPages) {
      parameters["aId"] = valueOrNull(fields_.helpPageArticleID);
      parameters["portalId"] = valueOrNull(fields_.helpPagePortalID);
    } else if (service == Services::Blastr) {
      addBlastrKeys(fields_, parameters);
    } else {
      // Reached by a service name that has no branch above. The request is still made, with
      // "searchType" as its only parameter.
      SearchClientKitLogger::debugLog("Inconsistent State");
    }
  }
  return SearchAPIURLComponents(searchServerURL(), apiPath(), std::move(parameters));
}

}  // namespace searchclient
