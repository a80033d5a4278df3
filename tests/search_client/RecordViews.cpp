/*
 * Turns search records and their metadata into plain JSON so that a test can compare them with
 * expected values field by field. For a record, the service key picks a view function from a
 * table, and that function casts to the concrete class and writes down what its getters return.
 * Metadata comes without a key, so its class is found by trying casts in turn, and the class name
 * is put into the view. The keys are the names of the getters, odd spellings included, so renaming
 * one here also changes what expectations have to say.
 */
#include "tests/search_client/RecordViews.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "search_client/Model/Search/MetaData/BillrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/ChartrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/MetaData/HelpaResultsMetaData.h"
#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LorraResultsMetaData.h"
#include "search_client/Model/Search/MetaData/QuilloResultsMetaData.h"
#include "search_client/Model/Search/MetaData/RereverovResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/MetaData/TriboResultsMetaData.h"
#include "search_client/Model/Search/Results/BillrResult.h"
#include "search_client/Model/Search/Results/BlastrResult.h"
#include "search_client/Model/Search/Results/BuildrResult.h"
#include "search_client/Model/Search/Results/ChartrResult.h"
#include "search_client/Model/Search/Results/HelpPagesResult.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/JabbroResult.h"
#include "search_client/Model/Search/Results/LedgrResult.h"
#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_client/Model/Search/Results/QuilloResult.h"
#include "search_client/Model/Search/Results/RereverovResult.h"
#include "search_client/Model/Search/Results/RollaResult.h"
#include "search_client/Model/Search/Results/SalixResult.h"
#include "search_client/Model/Search/Results/ScriboResult.h"
#include "search_client/Model/Search/Results/StaffaResult.h"
#include "search_client/Model/Search/Results/TriboResult.h"
#include "search_client/Model/Search/Results/VaultoResult.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using namespace searchclient;

// An empty optional becomes JSON null, which keeps a missing value apart from an enumeration whose
// raw value is 0. Both branches are wrapped in json because the conditional needs one common type.
template <typename Enumeration>
json optRaw(const std::optional<Enumeration>& value) {
  return value ? json(rawValue(*value)) : json(nullptr);
}

// Casts through a pointer, so a record of the wrong class gives null and then an exception with a
// clear text, instead of a view read from the wrong type. The result refers to the caller's record
// and is valid only as long as that is.
template <typename Record>
const Record& as(const SearchResult& record) {
  const auto* typed = dynamic_cast<const Record*>(&record);
  if (!typed) throw std::logic_error("record of another class");
  return *typed;
}

// Holds the getters that ledgr and billr records share. getModule is left to the two callers,
// which read it from their own class.
json organisationModuleView(const OrganisationModuleResult& r) {
  // A braced list becomes a JSON object only while its entries are pairs that begin with a text.
  // One entry of another shape would turn the whole view into an array.
  return {{"entityID", r.entityID()},
          {"getPaymentMode", opt(r.getPaymentMode())},
          {"getModuleType", rawValue(r.getModuleType())},
          {"getCustomerName", opt(r.getCustomerName())},
          {"getName", opt(r.getName())},
          {"getId", opt(r.getId())},
          {"getDate", opt(r.getDate())},
          {"getAmount", opt(r.getAmount())},
          {"getRef_No", opt(r.getRef_No())},
          {"getRef_Name", opt(r.getRef_Name())},
          {"getPosition", opt(r.getPosition())},
          {"getStatus", opt(r.getStatus())},
          {"getCustomerID", opt(r.getCustomerID())},
          {"getFrequency", opt(r.getFrequency())},
          {"getEmail", opt(r.getEmail())},
          {"getPhone", opt(r.getPhone())},
          {"getMobile", opt(r.getMobile())}};
}

json ledgrView(const SearchResult& record) {
  const auto& r = as<LedgrResult>(record);
  // The cast comes first, so a wrong record throws before the shared part is read. The typed
  // reference is then passed on as its base class.
  auto view = organisationModuleView(r);
  view["getModule"] = opt(r.getModule());
  return view;
}

// Gives the same shape as the ledgr view but reads getModule from BillrResult, so the two classes
// are checked separately.
json billrView(const SearchResult& record) {
  const auto& r = as<BillrResult>(record);
  auto view = organisationModuleView(r);
  view["getModule"] = opt(r.getModule());
  return view;
}

// The creation time of a campaign appears twice: once as the optional value and once as the plain
// getter. Together they show whether the value was there and what a caller gets either way.
json blastrView(const SearchResult& record) {
  const auto& r = as<BlastrResult>(record);
  return {{"entityID", r.entityID()},
          {"campaignCreatedTime", opt(r.campaignCreatedTime())},
          {"getCampaign_CreatedTime", r.getCampaign_CreatedTime()},
          {"getCampaign_Type", opt(r.getCampaign_Type())},
          {"getCampaign_Status", opt(r.getCampaign_Status())},
          {"getCampaign_Key", opt(r.getCampaign_Key())},
          {"getCampaign_Preview", opt(r.getCampaign_Preview())},
          {"getCampaign_EmailName", opt(r.getCampaign_EmailName())},
          {"getSubScriber_FirstName", opt(r.getSubScriber_FirstName())},
          {"getSubScriber_Phone", opt(r.getSubScriber_Phone())},
          {"getSubScriber_CompanyName", opt(r.getSubScriber_CompanyName())},
          {"getSubScriber_ContactID", r.getSubScriber_ContactID()},
          {"getSubScriber_lastName", opt(r.getSubScriber_lastName())},
          {"getSubScriber_ContactEmail", opt(r.getSubScriber_ContactEmail())},
          {"getList_Owner", opt(r.getList_Owner())},
          {"getList_createdTime", r.getList_createdTime()},
          {"getList_desc", opt(r.getList_desc())},
          {"getList_key", opt(r.getList_key())},
          {"getList_name", opt(r.getList_name())}};
}

// channelType and senderKUID are shown as optionals next to their plain getters. When the first of
// such a pair is null, the second shows the value that callers receive instead.
json jabbroView(const SearchResult& record) {
  const auto& r = as<JabbroResult>(record);
  return {{"entityID", r.entityID()},
          {"getChatID", r.getChatID()},
          {"getChatType", rawValue(r.getChatType())},
          {"getLastMsgTime", r.getLastMsgTime()},
          {"channelType", optRaw(r.channelType())},
          {"getChannelType", rawValue(r.getChannelType())},
          {"senderKUID", opt(r.senderKUID())},
          {"getSenderKUID", r.getSenderKUID()},
          {"getSenderName", opt(r.getSenderName())},
          {"getMessage", opt(r.getMessage())},
          {"getFName", opt(r.getFName())},
          {"getFComment", opt(r.getFComment())}};
}

// Author and category are written in both forms, optional and plain. The category goes through
// optRaw in one and through rawValue in the other, so both end up as raw values and not as
// enumerations.
json buildrView(const SearchResult& record) {
  const auto& r = as<BuildrResult>(record);
  return {{"entityID", r.entityID()},
          {"getAppID", r.getAppID()},
          {"getAppLinkName", r.getAppLinkName()},
          {"getAppName", r.getAppName()},
          {"getAppAuthorName", r.getAppAuthorName()},
          {"getAppCreationTime", r.getAppCreationTime()},
          {"getScopeName", opt(r.getScopeName())},
          {"authorKUID", opt(r.authorKUID())},
          {"getAuthorKUID", r.getAuthorKUID()},
          {"appCategory", optRaw(r.appCategory())},
          {"getAppCategory", rawValue(r.getAppCategory())}};
}

json salixView(const SearchResult& record) {
  const auto& r = as<SalixResult>(record);
  // Starts as an empty object, so a record without fields shows {} and not null.
  json valuesByField = json::object();
  // The dictionary supplies just the field names. The values are asked for again through
  // getValueFor, so the view tests that lookup and does not merely copy the dictionary.
  for (const auto& [field, value] : r.resultDictionay().items())
    valuesByField[field] = opt(r.getValueFor(field));
  // phone, mobile and getPhoneNum stand side by side, so one record shows the two separate numbers
  // as well as the combined getter's answer. The values by field are nested under getValueFor to
  // keep them apart from the getters.
  return {{"entityID", r.entityID()},
          {"getModuleName", r.getModuleName()},
          {"getName", opt(r.getName())},
          {"getEmail", opt(r.getEmail())},
          {"getCampaignName", opt(r.getCampaignName())},
          {"getCampaignType", opt(r.getCampaignType())},
          {"getSolutionTitle", opt(r.getSolutionTitle())},
          {"getSolutionNumber", opt(r.getSolutionNumber())},
          {"getAccountName", opt(r.getAccountName())},
          {"getEventsTitle", opt(r.getEventsTitle())},
          {"getCallsTitle", opt(r.getCallsTitle())},
          {"getDealName", opt(r.getDealName())},
          {"getNotesTitle", opt(r.getNotesTitle())},
          {"getNotesContent", opt(r.getNotesContent())},
          {"getDealStage", opt(r.getDealStage())},
          {"getProductName", opt(r.getProductName())},
          {"getCaseSubject", opt(r.getCaseSubject())},
          {"getTaskStatus", opt(r.getTaskStatus())},
          {"phone", opt(r.phone())},
          {"mobile", opt(r.mobile())},
          {"getPhoneNum", opt(r.getPhoneNum())},
          {"getValueFor", valuesByField}};
}

// The ids of organisation and module are plain values, while the department's id goes through opt.
// The key getSubjtitleTwo follows the getter's spelling, and expectations must use it too.
json helpaView(const SearchResult& record) {
  const auto& r = as<HelpaResult>(record);
  return {{"entityID", r.entityID()},
          {"helpaTitle", opt(r.helpaTitle())},
          {"getSubtitleOne", opt(r.getSubtitleOne())},
          {"getSubjtitleTwo", opt(r.getSubjtitleTwo())},
          {"getOrgID", r.getOrgID()},
          {"getDepartmentID", opt(r.getDepartmentID())},
          {"getModuleID", r.getModuleID()},
          {"getModuleName", r.getModuleName()},
          {"getCreatedTime", r.getCreatedTime()},
          {"getRequestMode", opt(r.getRequestMode())},
          {"getPhoneNum", opt(r.getPhoneNum())},
          {"getMobileNum", opt(r.getMobileNum())},
          {"email", opt(r.email())}};
}

// Reached through the service key "documents". serviceName is part of the view because the key
// alone does not tell what the record itself reports.
json scriboView(const SearchResult& record) {
  const auto& r = as<ScriboResult>(record);
  return {{"entityID", r.entityID()},
          {"serviceName", r.serviceName()},
          {"getDocName", opt(r.getDocName())},
          {"getAuthorName", opt(r.getAuthorName())},
          {"getDocType", opt(r.getDocType())},
          {"getDocFileExtn", opt(r.getDocFileExtn())},
          {"getLastModifiedTime", r.getLastModifiedTime()}};
}

// Reached through the service key "website". The callout flag is written as a plain boolean,
// whereas path, title, summary and article id may be null.
json helpPagesView(const SearchResult& record) {
  const auto& r = as<HelpPagesResult>(record);
  return {{"entityID", r.entityID()},
          {"getPath", opt(r.getPath())},
          {"getServiceName", r.getServiceName()},
          {"getTitle", opt(r.getTitle())},
          {"getSummary", opt(r.getSummary())},
          {"getArticleID", opt(r.getArticleID())},
          {"getCalloutAvailablity", r.getCalloutAvailablity()}};
}

// One class serves several kinds of record, with getters for people, wikis, documents and
// departments. The view calls them all whatever the preview type is, so getters that do not fit
// the record's kind are exercised as well.
json rereverovView(const SearchResult& record) {
  const auto& r = as<RereverovResult>(record);
  return {{"entityID", r.entityID()},
          {"getPreViewType", rawValue(r.getPreViewType())},
          {"getDisplayName", opt(r.getDisplayName())},
          {"getContactName", opt(r.getContactName())},
          {"getDepartmentName", opt(r.getDepartmentName())},
          {"getEmailID", opt(r.getEmailID())},
          {"getMobileNumber", opt(r.getMobileNumber())},
          {"getTelePhoneNumber", opt(r.getTelePhoneNumber())},
          {"getLocation", opt(r.getLocation())},
          {"getExtensionNumber", opt(r.getExtensionNumber())},
          {"getDescription", opt(r.getDescription())},
          {"getOrgID", opt(r.getOrgID())},
          {"getTitle", opt(r.getTitle())},
          {"getObjectID", r.getObjectID()},
          {"getSummary", opt(r.getSummary())},
          {"getURL", opt(r.getURL())},
          {"getRereverovName", r.getRereverovName()},
          {"getRereverovID", r.getRereverovID()},
          {"getWikiName", opt(r.getWikiName())},
          {"wikiID", opt(r.wikiID())},
          {"getWikiID", r.getWikiID()},
          {"getWikiCatagoryID", r.getWikiCatagoryID()},
          {"getDocumentID", r.getDocumentID()},
          {"getJob_DescriptionL", opt(r.getJob_DescriptionL())},
          {"getDept_MailAlias", opt(r.getDept_MailAlias())},
          {"getDept_Name", opt(r.getDept_Name())},
          {"getTribo_Group", opt(r.getTribo_Group())},
          {"getSupport_Extn", opt(r.getSupport_Extn())},
          {"getJabbro_Channel", opt(r.getJabbro_Channel())},
          {"getSupport_Mailalias", opt(r.getSupport_Mailalias())},
          {"kSIndexTime", opt(r.kSIndexTime())},
          {"categoryType", opt(r.categoryType())},
          {"kSDocType", opt(r.kSDocType())},
          {"category", opt(r.category())}};
}

// Unlike the other views, this one reads an optional enumeration without optRaw. The conversion is
// a static member of TriboResult, which the unqualified rawValue call in optRaw would not find.
json triboView(const SearchResult& record) {
  const auto& r = as<TriboResult>(record);
  const auto type = r.getPostType();
  return {{"entityID", r.entityID()},
          {"getPostURL", r.getPostURL()},
          {"getPostTitle", opt(r.getPostTitle())},
          {"getAuthorKUID", r.getAuthorKUID()},
          {"getAuthorName", r.getAuthorName()},
          {"getPostedIn", opt(r.getPostedIn())},
          {"getPostTime", r.getPostTime()},
          {"doesHaveAttachments", r.doesHaveAttachments()},
          {"getPostType", type ? json(TriboResult::rawValue(*type)) : json(nullptr)}};
}

// Reached through the service key "personalContacts". contactsType is written as it is, without a
// raw value conversion.
json rollaView(const SearchResult& record) {
  const auto& r = as<RollaResult>(record);
  return {{"entityID", r.entityID()},
          {"contactsID", r.contactsID()},
          {"getAccountID", r.getAccountID()},
          {"getFullName", opt(r.getFullName())},
          {"getEmail", opt(r.getEmail())},
          {"getMobileNum", opt(r.getMobileNum())},
          {"getPhotoURL", opt(r.getPhotoURL())},
          {"serviceName", r.serviceName()},
          {"contactsType", r.contactsType()},
          {"usageCount", opt(r.usageCount())},
          {"stampURL", opt(r.stampURL())}};
}

// Subject and summary go through opt and may be null; sender, folder and message time are plain
// values that are present in the view of every record.
json quilloView(const SearchResult& record) {
  const auto& r = as<QuilloResult>(record);
  return {{"entityID", r.entityID()},
          {"messageID", r.messageID()},
          {"getAccountID", r.getAccountID()},
          {"getMailSubject", opt(r.getMailSubject())},
          {"getMailSummary", opt(r.getMailSummary())},
          {"senderName", r.senderName()},
          {"getFromAddress", r.getFromAddress()},
          {"getMsgTime", r.getMsgTime()},
          {"doesHaveAttachments", r.doesHaveAttachments()},
          {"getFolderName", r.getFolderName()},
          {"getFolderID", r.getFolderID()},
          {"getIsMailUnread", r.getIsMailUnread()}};
}

// The employee id is a plain value, but getEmpKUID goes through opt, so the two ids must not be
// taken for one another. The manager's names and id are optional too.
json staffaView(const SearchResult& record) {
  const auto& r = as<StaffaResult>(record);
  return {{"entityID", r.entityID()},
          {"getEmpID", r.getEmpID()},
          {"getEmpKUID", opt(r.getEmpKUID())},
          {"getFirstName", opt(r.getFirstName())},
          {"getLastName", opt(r.getLastName())},
          {"getEmail", opt(r.getEmail())},
          {"getExtensionNum", opt(r.getExtensionNum())},
          {"getPhotoURL", r.getPhotoURL()},
          {"getMobileNum", opt(r.getMobileNum())},
          {"getDepartment", opt(r.getDepartment())},
          {"getSeatingLocation", opt(r.getSeatingLocation())},
          {"getDesignation", opt(r.getDesignation())},
          {"getIsSameOrg", r.getIsSameOrg()},
          {"getReportingToFirstName", opt(r.getReportingToFirstName())},
          {"getReportingToLastName", opt(r.getReportingToLastName())},
          {"getReportingToPKID", opt(r.getReportingToPKID())},
          {"getTeamEmail", opt(r.getTeamEmail())}};
}

// The modification time is shown as the optional and as the plain getter, which makes a missing
// time visible even though the getter still returns something.
json chartrView(const SearchResult& record) {
  const auto& r = as<ChartrResult>(record);
  return {{"entityID", r.entityID()},
          {"getViewID", r.getViewID()},
          {"getViewName", r.getViewName()},
          {"getChartrViewType", rawValue(r.getChartrViewType())},
          {"lastModifiedTime", opt(r.lastModifiedTime())},
          {"getLastModifiedTime", r.getLastModifiedTime()},
          {"getModifierName", opt(r.getModifierName())},
          {"getModifierEmail", opt(r.getModifierEmail())},
          {"getModifierKuid", r.getModifierKuid()}};
}

// Three names go through opt: the wiki's, the author's and the one from lmAuthorDisplayName. The
// ids, wikiAuthor and the modification time are plain values.
json lorraView(const SearchResult& record) {
  const auto& r = as<LorraResult>(record);
  return {{"entityID", r.entityID()},
          {"wikiDocID", r.wikiDocID()},
          {"getWikiID", r.getWikiID()},
          {"getWikiName", opt(r.getWikiName())},
          {"wikiAuthor", r.wikiAuthor()},
          {"getLastModifiedTime", r.getLastModifiedTime()},
          {"getWikiType", r.getWikiType()},
          {"getWikiCatID", r.getWikiCatID()},
          {"getWikiAuthorKUID", r.getWikiAuthorKUID()},
          {"getAuthorDisplayName", opt(r.getAuthorDisplayName())},
          {"lmAuthorDisplayName", opt(r.lmAuthorDisplayName())}};
}

// The icon type is written as its raw value, while getType and getServiceType go through opt. The
// keys IsFolder and getDonwloadURL copy the getters letter for letter.
json vaultoView(const SearchResult& record) {
  const auto& r = as<VaultoResult>(record);
  return {{"entityID", r.entityID()},
          {"getTitle", opt(r.getTitle())},
          {"getTime", r.getTime()},
          {"getAuthor", opt(r.getAuthor())},
          {"getIconType", rawValue(r.getIconType())},
          {"getDocID", opt(r.getDocID())},
          {"getDonwloadURL", opt(r.getDonwloadURL())},
          {"getTeamID", opt(r.getTeamID())},
          {"IsFolder", r.IsFolder()},
          {"getType", opt(r.getType())},
          {"getServiceType", opt(r.getServiceType())},
          {"getFolderID", opt(r.getFolderID())}};
}

// Maps the service key to its view. Some keys differ from the class they lead to: "documents"
// gives ScriboResult, "website" HelpPagesResult and "personalContacts" RollaResult. A new service
// needs an entry here before its records can be viewed. The table is a local static, built on the
// first call and kept until the program ends, so the returned reference stays valid.
const std::map<std::string, std::function<json(const SearchResult&)>>& views() {
  static const std::map<std::string, std::function<json(const SearchResult&)>> byService = {
      {"ledgr", ledgrView},         {"billr", billrView},      {"blastr", blastrView},
      {"jabbro", jabbroView},       {"buildr", buildrView},    {"salix", salixView},
      {"helpa", helpaView},         {"documents", scriboView}, {"website", helpPagesView},
      {"rereverov", rereverovView}, {"tribo", triboView},      {"personalContacts", rollaView},
      {"quillos", quilloView},      {"staffa", staffaView},    {"chartr", chartrView},
      {"lorra", lorraView},         {"vaulto", vaultoView},
  };
  return byService;
}

// Writes the part common to all metadata. The class name is passed in as text because the view is
// meant to show which cast matched, and the base reference taken here no longer tells that by
// itself.
json accountView(const SearchResultsMetaData& metaData, const std::string& className) {
  return {{"class", className},
          {"accountID", opt(metaData.accountID())},
          {"accountDisplayName", opt(metaData.accountDisplayName())}};
}

// Extends the account part for the two organisation classes. The three added keys begin with a
// capital because the getters do.
json organisationMetaView(const OrganisationModuleResultsMetaData& metaData, const std::string& className) {
  auto view = accountView(metaData, className);
  view["Org_id"] = metaData.Org_id();
  view["Module"] = metaData.Module();
  view["Org_name"] = metaData.Org_name();
  return view;
}

}  // namespace

// Two mismatches end in an exception: an unknown key throws std::out_of_range from at, and a
// record that does not fit its key throws std::logic_error from the cast. For example, "documents"
// selects scriboView, which then insists on a ScriboResult.
json RecordViews::of(const std::string& serviceKey, const SearchResult& record) {
  return views().at(serviceKey)(record);
}

// The first cast that succeeds decides the view, so a class derived from another one in this chain
// would have to be tried before its base. The name given to the view must match the class in the
// cast, as nothing else ties them together.
json RecordViews::ofMetaData(const SearchResultsMetaData& metaData) {
  if (const auto* m = dynamic_cast<const LedgrResultsMetaData*>(&metaData))
    return organisationMetaView(*m, "LedgrResultsMetaData");
  if (const auto* m = dynamic_cast<const BillrResultsMetaData*>(&metaData))
    return organisationMetaView(*m, "BillrResultsMetaData");
  if (const auto* m = dynamic_cast<const JabbroResultsMetaData*>(&metaData)) {
    auto view = accountView(*m, "JabbroResultsMetaData");
    view["totalNoOfResults"] = m->totalNoOfResults();
    // Set to an empty object up front, so metadata without chats shows {} and not a missing key.
    // The loop then adds one entry per chat id.
    view["ChatIDVSMetaDict"] = json::object();
    for (const auto& [chatID, info] : m->ChatIDVSMetaDict())
      view["ChatIDVSMetaDict"][chatID] = {{"participantCount", info.participantCount()},
                                          {"title", info.title()},
                                          {"owner", opt(info.owner())}};
    return view;
  }
  // The view is built in two passes: the first creates an entry per module, the second fills in
  // its columns.
  if (const auto* m = dynamic_cast<const SalixResultsMetaData*>(&metaData)) {
    auto view = accountView(*m, "SalixResultsMetaData");
    view["defaultModuleName"] = m->defaultModuleName();
    view["modulesMetaData"] = json::object();
    // The column list starts as an empty array, so a module without search columns shows [] and
    // the next loop has an array to append to.
    for (const auto& [name, module] : m->modulesMetaData())
      view["modulesMetaData"][name] = {{"moduleName", module.moduleName()},
                                       {"mandidatoryColumn", module.mandidatoryColumn()},
                                       {"searchDataTypeColums", json::array()}};
    // Relies on the entries made by the loop above, since it goes over the same modules and looks
    // them up by the same names.
    for (const auto& [name, module] : m->modulesMetaData()) {
      // Each column is appended as a two-element array, so a column Email of type text would add
      // ["Email","text"]. The entries follow the order in which the container yields them, and an
      // array comparison depends on that order.
      for (const auto& [column, type] : module.searchDataTypeColums())
        view["modulesMetaData"][name]["searchDataTypeColums"].push_back({column, type});
    }
    return view;
  }
  if (const auto* m = dynamic_cast<const HelpaResultsMetaData*>(&metaData)) {
    auto view = accountView(*m, "HelpaResultsMetaData");
    view["departmentID"] = m->departmentID();
    view["departmentName"] = m->departmentName();
    return view;
  }
  // Just the portal id goes through opt; the two domains and the number of results are plain
  // values.
  if (const auto* m = dynamic_cast<const HelpPageResultsMetaData*>(&metaData)) {
    auto view = accountView(*m, "HelpPageResultsMetaData");
    view["renderingDomain"] = m->renderingDomain();
    view["openingDomain"] = m->openingDomain();
    view["portalID"] = opt(m->portalID());
    view["numberOfResults"] = m->numberOfResults();
    return view;
  }
  // From here on the classes add nothing to the account part. The cast result is therefore tested
  // but not kept, and the class name is what tells these views apart.
  if (dynamic_cast<const BlastrResultsMetaData*>(&metaData))
    return accountView(metaData, "BlastrResultsMetaData");
  if (dynamic_cast<const RereverovResultsMetaData*>(&metaData))
    return accountView(metaData, "RereverovResultsMetaData");
  if (dynamic_cast<const TriboResultsMetaData*>(&metaData))
    return accountView(metaData, "TriboResultsMetaData");
  if (dynamic_cast<const QuilloResultsMetaData*>(&metaData))
    return accountView(metaData, "QuilloResultsMetaData");
  if (dynamic_cast<const ChartrResultsMetaData*>(&metaData))
    return accountView(metaData, "ChartrResultsMetaData");
  if (dynamic_cast<const LorraResultsMetaData*>(&metaData))
    return accountView(metaData, "LorraResultsMetaData");
  // Reached by the plain base class and also by a class that has no branch above. Such a class
  // shows up under the base's name with its account fields alone, so a new metadata class needs a
  // branch for its own fields to be compared.
  return accountView(metaData, "SearchResultsMetaData");
}

}  // namespace searchclienttest
