/*
 * Checks what the quick-action helper offers for a stored search result row: which actions, in
 * which order, with which field values, titles and icons. The tests about rows first put JSON
 * items into the shared serviceMultiPortalSections store, then build a results table, then ask
 * QuickActionsUtil for the model of one index path, so storing comes before asking. The tests
 * about titles and icons need no stored rows: they hand small models straight to getActionName and
 * getImage. The share icon is drawn rather than looked up by name, so its test measures the
 * pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/images/RGBAPixels.h"
#include "platform/ui/Application.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "tests/search_ui/ResultRowFixture.h"
#include "tests/search_ui/StoredRows.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using json = nlohmann::json;
using searchkit::QuickActionProperties;
using searchkit::QuickActions;
using searchkit::QuickActionsUtil;
using A = QuickActions;

// Puts a whole record on one line, so that a failed comparison can print the got and want lines
// under each other and the differing field stands out. A field added to the record stays invisible
// in that message until it is added here.
std::string describe(const QuickActionProperties& p) {
  std::ostringstream out;
  // The three mail numbers share one label and are split by slashes in the order account, message,
  // folder: the mail row below prints as mailIDs=5/77/9.
  out << "kuid=" << p.userKUID << " chat=" << p.chatID << " time=" << p.jabbroMsgTimeStamp
      << " name=" << p.userDisplayName << " mail=" << p.emailAddress << " team=" << p.teamEmailAddress
      << " phone=" << p.phoneNumber << " mailIDs=" << p.mailAccountID << "/" << p.mailMessageID << "/"
      << p.mailFolderID << " url=" << p.calloutURL << " group=" << p.triboGroupURL
      << " channel=" << p.jabbroChannelURL;
  return out.str();
}

// Properties that differ from a fresh record only where `fill` says.
template <class Fill>
QuickActionProperties fields(Fill fill) {
  // Starts from default construction and lets the callback overwrite single fields. The rest keep
  // their defaults, so a comparison with the result also catches a field that was filled although
  // the row should not need it.
  QuickActionProperties properties;
  fill(properties);
  return properties;
}
// The expected record for rows whose actions need no field, or that have no actions. A const
// object without an initialiser compiles only while the type's own defaults give its members
// values.
const QuickActionProperties kUntouched;

// Builds the metadata of a single-module page: the mandatory column is Company, and the caller
// passes the searchable columns as name and type pairs. nlohmann::json turns such a list of pairs
// into an object and keeps its keys sorted, so Company comes before Phone, Secondary_Email or
// Website whatever order the caller writes.
json leadColumns(const json& columns) {
  return {
      {"module_name", "Leads"},
      {"modules_metadata", {{"Leads", {{"mand_col", "Company"}, {"search_data_type_columns", columns}}}}}};
}

// Adds nothing to its base. The class gives the suite its name, and TEST_F builds a fresh instance
// of it for each test.
class QuickActionCatalogue : public ResultRowFixture {};

// Every row of the service rule: the stored row of a reply item, the signed-in user, the actions
// in build order and the fields they need.
TEST_F(QuickActionCatalogue, EachServiceOffersItsActionsInBuildOrderWithTheirFields) {
  // One line of the table. It is an aggregate filled by position, so a new field in the middle
  // would shift the values of every row below.
  struct Case {
    std::string name;
    std::string service;
    json item;
    // Metadata of the page the row came from. Rows that pass nullptr store a JSON null here.
    json metaData;
    // Compared as a vector, so the order counts as much as the content.
    std::vector<QuickActions> actions;
    QuickActionProperties expected;
    // Stands last and has a default, so that a row can leave it out.
    std::string signedIn = kSignedInUser;
  };
  const json chatPage{{"total_no_of_results", 1}};
  // Shared by the three post rows, which differ only in the item: another author with a name, an
  // author without one, and the signed-in user.
  const json network{{"network_id", "4"}, {"network_name", "Team"}};
  // Supplies the host for the help article. The expected URL there is the https scheme, this host,
  // the item's path and a kgs=1 query at the end, so neither the item nor the page is enough
  // alone.
  const json articlePage{{"oD", "help.kelo.test"}};
  // Used for both the accounting and the invoicing row, which are expected to give the same single
  // action from equal items.
  const json org{{"org_id", "60"}, {"org_name", "Acme"}, {"module", "invoices"}};
  const std::vector<Case> cases = {
      {"a chat continues",
       "jabbro",
       {{"chid", "CT_9"}, {"ctype", "1"}, {"time", "1700"}},
       chatPage,
       {A::chatWithJabbro},
       fields([](auto& p) {
         // The item holds its time as the string "1700" while the expected stamp is the number
         // 1700, so the conversion is part of the check. Continuing a chat needs the chat's id and
         // time but no user, so userKUID keeps its default.
         p.chatID = "CT_9";
         p.jabbroMsgTimeStamp = 1700;
       })},
      {"a contact: chat, mail, call",
       "personalContacts",
       {{"contact_id", "3"},
        {"account_id", "2002"},
        {"full_name", "Ann Lee"},
        {"email_address", "ann@x.test"},
        {"mobile_number", "+4915512345"}},
       nullptr,
       {A::chatWithJabbro, A::sendEmail, A::makeCall},
       fields([](auto& p) {
         // The number comes from account_id, not from contact_id, whose value 3 appears nowhere in
         // the expected record. The next rows take parts away: without a name the chat stays and
         // the name is empty, with the account "1001" of the signed-in user the chat goes, and
         // without an account only the call is left.
         p.userKUID = 2002;
         p.userDisplayName = "Ann Lee";
         p.emailAddress = "ann@x.test";
         p.phoneNumber = "+4915512345";
       })},
      {"a contact without a name chats with the empty name",
       "personalContacts",
       {{"contact_id", "3"}, {"account_id", "2002"}},
       nullptr,
       {A::chatWithJabbro},
       fields([](auto& p) { p.userKUID = 2002; })},
      {"the signed-in user's own contact offers no chat",
       "personalContacts",
       {{"contact_id", "3"}, {"account_id", "1001"}, {"email_address", "me@x.test"}},
       nullptr,
       {A::sendEmail},
       fields([](auto& p) { p.emailAddress = "me@x.test"; })},
      {"a contact without an account is only called",
       "personalContacts",
       {{"contact_id", "3"}, {"mobile_number", "555"}},
       nullptr,
       {A::makeCall},
       fields([](auto& p) { p.phoneNumber = "555"; })},
      {"a colleague",
       "staffa",
       {{"id", "E1"},
        {"kuid", "2002"},
        {"issameorg", "true"},
        {"empFname", "Ann"},
        {"empLname", "Lee"},
        {"mailid", "ann@x.test"},
        {"mobile", "555"}},
       nullptr,
       {A::openInNativeApp, A::chatWithJabbro, A::sendEmail, A::makeCall},
       fields([](auto& p) {
         // The user number comes from kuid, not from id, and the name is the first and last name
         // joined by a space: "Ann" and "Lee" give "Ann Lee". When the chat is not offered, as in
         // the two rows below, the number and the name stay unset too.
         p.userKUID = 2002;
         p.userDisplayName = "Ann Lee";
         p.emailAddress = "ann@x.test";
         p.phoneNumber = "555";
       })},
      {"another organisation's employee offers no chat",
       "staffa",
       {{"id", "E1"}, {"kuid", "2002"}, {"issameorg", "false"}, {"mailid", "ann@x.test"}},
       nullptr,
       {A::openInNativeApp, A::sendEmail},
       fields([](auto& p) { p.emailAddress = "ann@x.test"; })},
      {"oneself at work offers only the app",
       "staffa",
       {{"id", "E1"}, {"kuid", "1001"}, {"issameorg", "true"}},
       nullptr,
       {A::openInNativeApp},
       kUntouched},
      {"a mail",
       "quillos",
       {{"message_id", "77"}, {"account_id", "5"}, {"folder_id", "9"}},
       nullptr,
       {A::openInNativeApp, A::forwardEmail, A::replyAllEmail, A::replyEmail},
       fields([](auto& p) {
         // The ids arrive as strings and are expected as numbers. Each goes to its own field, and
         // the three values differ so that a swap would show.
         p.mailAccountID = 5;
         p.mailMessageID = 77;
         p.mailFolderID = 9;
       })},
      {"another author's post",
       "tribo",
       {{"id", "88"}, {"url", "https://tribo.kelo.test/p/88"}, {"kuid", "2002"}, {"author", "Ravi"}},
       network,
       {A::openInNativeApp, A::copyURL, A::chatWithJabbro},
       fields([](auto& p) {
         // The link is taken from the item as it stands. The author's number and name are needed
         // only for the chat, so the signed-in user's own post further down fills the link alone.
         p.calloutURL = "https://tribo.kelo.test/p/88";
         p.userKUID = 2002;
         p.userDisplayName = "Ravi";
       })},
      {"a post whose author has no name",
       "tribo",
       {{"id", "88"}, {"kuid", "2002"}},
       network,
       {A::openInNativeApp, A::copyURL, A::chatWithJabbro},
       fields([](auto& p) {
         // Without an author the expected name is the literal "Name", unlike a contact, whose
         // missing name stays empty. The item has no url either: copyURL is still offered, and
         // calloutURL keeps its default.
         p.userKUID = 2002;
         p.userDisplayName = "Name";
       })},
      {"one's own post",
       "tribo",
       {{"id", "88"}, {"url", "u"}, {"kuid", "1001"}},
       network,
       {A::openInNativeApp, A::copyURL},
       fields([](auto& p) { p.calloutURL = "u"; })},
      {"a document", "documents", {{"document_id", "d1"}}, nullptr, {A::openInNativeApp}, kUntouched},
      {"a record whose subtitle is its phone",
       "salix",
       {{"id", "31"}, {"mod", "Leads"}, {"Company", "Acme"}, {"Phone", "555 12"}},
       leadColumns({{"Company", "text"}, {"Phone", "phone"}}),
       {A::openInNativeApp, A::makeCall},
       fields([](auto& p) { p.phoneNumber = "555 12"; })},
      {"an international number in the subtitle wins over the record's phone",
       "salix",
       {{"id", "31"}, {"mod", "Leads"}, {"Company", "Acme"}, {"Website", "+4915512345"}, {"Mobile", "555"}},
       leadColumns({{"Company", "text"}, {"Website", "text"}}),
       {A::openInNativeApp, A::makeCall},
       fields([](auto& p) { p.phoneNumber = "+4915512345"; })},
      {"no e-mail of its own: the subtitle's address, and the record's phone",
       "salix",
       {{"id", "31"},
        {"mod", "Leads"},
        {"Company", "Acme"},
        {"Secondary_Email", "b@x.test"},
        {"Phone", "555"}},
       leadColumns({{"Company", "text"}, {"Secondary_Email", "email"}}),
       {A::openInNativeApp, A::makeCall, A::sendEmail},
       fields([](auto& p) {
         // The two values come from different places. Secondary_Email is a listed column and so
         // part of the subtitle, while Phone is not listed and has to be read from the record
         // itself. The call comes before the mail here, the reverse of the contact rows.
         p.phoneNumber = "555";
         p.emailAddress = "b@x.test";
       })},
      {"a ticket from an address",
       "helpa",
       {{"entity_id", 5}, {"module_id", "1"}, {"KSOID", "600"}, {"CONTACTNAME", "cy@x.test"}},
       nullptr,
       {A::sendEmail, A::openInWatchorApp, A::openInNativeApp},
       fields([](auto& p) { p.emailAddress = "cy@x.test"; })},
      {"a ticket from a name",
       "helpa",
       {{"entity_id", 5}, {"module_id", "1"}, {"CONTACTNAME", "Cy"}},
       nullptr,
       {A::openInWatchorApp, A::openInNativeApp},
       kUntouched},
      {"a solution",
       "helpa",
       {{"entity_id", 5}, {"module_id", "2"}, {"SOLUTIONTITLE", "Jams"}},
       nullptr,
       {},
       kUntouched},
      {"a desk contact",
       "helpa",
       {{"entity_id", 5},
        {"module_id", "3"},
        {"EMAIL", "cy@x.test"},
        {"PHONE", "555"},
        {"mobile_number", "777"}},
       nullptr,
       {A::openInNativeApp, A::sendEmail, A::makeCall},
       fields([](auto& p) {
         // PHONE wins over mobile_number when both are present: 555 is expected, not 777. The next
         // row has only the mobile number and gets 777, which shows the fallback.
         p.emailAddress = "cy@x.test";
         p.phoneNumber = "555";
       })},
      {"a desk account called on its mobile",
       "helpa",
       {{"entity_id", 5}, {"module_id", "4"}, {"mobile_number", "777"}},
       nullptr,
       {A::makeCall},
       fields([](auto& p) { p.phoneNumber = "777"; })},
      {"a desk account without anything",
       "helpa",
       {{"entity_id", 5}, {"module_id", "4"}},
       nullptr,
       {},
       kUntouched},
      {"a wiki page", "lorra", {{"lorra_id", "4"}}, nullptr, {}, kUntouched},
      {"a help article",
       "website",
       {{"path", "/mail/setup.html"}, {"service_name", "quillo"}},
       articlePage,
       {A::shareURL, A::copyURL, A::openInSafari},
       fields([](auto& p) { p.calloutURL = "https://help.kelo.test/mail/setup.html?kgs=1"; })},
      {"a low-code app",
       "buildr",
       {{"aId", "4"}, {"auth", "Asha"}, {"lN", "crm"}},
       nullptr,
       {A::openInNativeApp},
       kUntouched},
      {"a report view", "chartr", {{"vId", "4"}}, nullptr, {A::openInNativeApp}, kUntouched},
      {"an accounting record",
       "ledgr",
       {{"id", "inv-3"}, {"modules", "invoices"}},
       org,
       {A::openInNativeApp},
       kUntouched},
      {"an invoicing record",
       "billr",
       {{"id", "inv-3"}, {"modules", "invoices"}},
       org,
       {A::openInNativeApp},
       kUntouched},
      {"a stored folder",
       "vaulto",
       {{"documentId", "f1"}, {"isFolder", "true"}},
       nullptr,
       {A::openInNativeApp, A::copyURL, A::shareURL},
       fields([](auto& p) { p.calloutURL = "https://files.kelo.test/folder/f1"; })},
      {"a stored file",
       "vaulto",
       {{"documentId", "d1"}},
       nullptr,
       {A::openInNativeApp, A::copyURL, A::shareURL},
       fields([](auto& p) { p.calloutURL = "https://files.kelo.test/file/d1"; })},
      {"a campaign",
       "blastr",
       {{"campaign_key", "c1"}},
       {{"module_id", "1"}},
       {A::openInNativeApp},
       kUntouched},
      {"a subscriber's empty address and phone still count",
       "blastr",
       {{"contact_email", ""}, {"phone", ""}},
       {{"module_id", "2"}},
       {A::sendEmail, A::makeCall},
       kUntouched},
      {"a subscriber without phone",
       "blastr",
       {{"contact_email", "s@x.test"}},
       {{"module_id", "2"}},
       {A::sendEmail},
       fields([](auto& p) { p.emailAddress = "s@x.test"; })},
      {"a mailing list", "blastr", {{"listkey", "l1"}}, {{"module_id", "3"}}, {}, kUntouched},
      {"a person card",
       "rereverov",
       {{"rereverov_id", "1"},
        {"object_id", "2"},
        {"ks_preview_type", "5"},
        {"email", "p@x.test"},
        {"contact_number", "555"}},
       nullptr,
       {A::sendEmail, A::makeCall},
       fields([](auto& p) {
         // The same two fields are filled as for a contact, but from the keys email and
         // contact_number. There is no chat, although the item names an object.
         p.emailAddress = "p@x.test";
         p.phoneNumber = "555";
       })},
      {"a department with both aliases keeps the team's apart",
       "rereverov",
       {{"rereverov_id", "1"},
        {"object_id", "2"},
        {"ks_preview_type", "8"},
        {"tribogroup", "https://tribo.kelo.test/g/1"},
        {"jabbrochannel", "https://chat.kelo.test/c/1"},
        {"deptmailalias", "team@x.test"},
        {"supportmailalias", "help@x.test"},
        {"contact_number", "555"}},
       nullptr,
       {A::openInTriboGroup, A::openInJabbroChannel, A::sendmailToTeam, A::sendMailToSupport, A::makeCall},
       fields([](auto& p) {
         // The support alias goes into emailAddress and the department alias into
         // teamEmailAddress, so the two mail actions do not share a field. The row after this one
         // has plain text and an empty string for group and channel: both actions drop out and
         // neither value is kept.
         p.triboGroupURL = "https://tribo.kelo.test/g/1";
         p.jabbroChannelURL = "https://chat.kelo.test/c/1";
         p.emailAddress = "help@x.test";
         p.teamEmailAddress = "team@x.test";
         p.phoneNumber = "555";
       })},
      {"a department's group and channel that are no addresses",
       "rereverov",
       {{"rereverov_id", "1"},
        {"object_id", "2"},
        {"ks_preview_type", "8"},
        {"tribogroup", "a group"},
        {"jabbrochannel", ""}},
       nullptr,
       {},
       kUntouched},
      {"a record of no known kind",
       "rereverov",
       {{"rereverov_id", "1"}, {"object_id", "2"}},
       nullptr,
       {},
       kUntouched},
      {"a wiki page without its address",
       "rereverov",
       {{"rereverov_id", "1"}, {"object_id", "2"}, {"ks_preview_type", "2"}},
       nullptr,
       {},
       kUntouched},
      {"an intranet tool",
       "rereverov",
       {{"rereverov_id", "1"},
        {"object_id", "2"},
        {"ks_preview_type", "3"},
        {"ksoid", "9"},
        {"url", "https://tools.kelo.test/t"}},
       nullptr,
       {A::shareURL, A::copyURL, A::openInSafari},
       fields([](auto& p) { p.calloutURL = "https://tools.kelo.test/t"; })},
  };
  std::string signedIn = kSignedInUser;
  for (const auto& c : cases) {
    if (c.signedIn != signedIn) signInAs(signedIn = c.signedIn);
    // The store is static and outlives each turn of the loop. Without clearing it, rows of an
    // earlier case, often of the same service, would still be there when the next one is checked.
    searchkit::SearchResultsViewModel::serviceMultiPortalSections.clear();
    // The item is stored twice so that index path {0, 1} below names an existing row other than
    // the first.
    storeRows(c.service, {c.item, c.item}, c.metaData);
    const auto table = resultsTable(c.service);
    // Section 0, row 1: the second of the two stored copies.
    const auto model = QuickActionsUtil::getQuickActionsForService(c.service, {0, 1}, table);
    EXPECT_EQ(model->actions, c.actions) << c.name;
    // Prints both records in full, since a mismatch in one of the many fields would otherwise be
    // hard to place.
    EXPECT_EQ(model->properties, c.expected)
        << c.name << "\n  got " << describe(model->properties) << "\n want " << describe(c.expected);
    EXPECT_EQ(model->serviceName, c.service) << c.name;
    // The model's reference to the table has to be locked before use, so the local table must stay
    // alive up to this check.
    EXPECT_EQ(model->tableVC.lock(), table) << c.name;
    // Reads the expected row and metadata back from the store itself: first by service key, then
    // the entry at {0, 0}, then its sections object. Element 1 of the results belongs to the row
    // asked for above.
    const auto& stored = searchkit::SearchResultsViewModel::serviceMultiPortalSections.at(c.service)
                             .at({0, 0})
                             ->serviceSections;
    EXPECT_EQ(model->searchCellResultModel, stored->searchResults()[1]) << c.name;
    EXPECT_EQ(model->metaData, stored->searchResultsMetaData()) << c.name;
  }
}

// From the All tab the row's own service decides; a row the stored results do not hold, a service
// without stored results or a key outside the rule gives a model without actions.
TEST_F(QuickActionCatalogue, OnlyAStoredRowOfAKnownServiceHasActions) {
  storeRows("documents", {{{"document_id", "d1"}}});
  auto& sections = searchkit::SearchResultsViewModel::serviceMultiPortalSections;
  // Files the same rows under a key the rule does not know. An empty answer for that key then
  // comes from the key and not from missing rows.
  sections["bogus"] = sections.at("documents");
  // The table belongs to the All tab in every case here, so the service passed to the helper has
  // to pick the stored rows.
  const auto all = resultsTable("all");
  struct Case {
    std::string name;
    std::string service;
    ui::IndexPath at;
    // Whether at least one action is expected. Which ones they are is left to the table of the
    // test above.
    bool offered;
  };
  // Only one document row is stored, so row 1 lies just past the end and row -1 just before the
  // start. Both must give an empty model instead of reading outside the results.
  for (const auto& c : std::vector<Case>{{"the stored row, from the All tab", "documents", {0, 0}, true},
                                         {"past the section's rows", "documents", {0, 1}, false},
                                         {"before them", "documents", {0, -1}, false},
                                         {"a service without stored results", "chartr", {0, 0}, false},
                                         {"a key outside the rule", "bogus", {0, 0}, false},
                                         {"the All key itself", "all", {0, 0}, false}}) {
    const auto model = QuickActionsUtil::getQuickActionsForService(c.service, c.at, all);
    EXPECT_EQ(!model->actions.empty(), c.offered) << c.name;
    // The index path is kept in the model even when there are no actions, so a caller gets a
    // usable object back in each of these cases.
    EXPECT_EQ(model->indexPath, c.at) << c.name;
  }
  // The same row gave actions in the first case above, so here the null table alone makes the
  // difference.
  EXPECT_TRUE(QuickActionsUtil::getQuickActionsForService("documents", {0, 0}, nullptr)->actions.empty())
      << "without a table";
}

TEST_F(QuickActionCatalogue, TitlesAndIconsFollowTheActionAndTheRowsService) {
  searchkit::QuicActionDataModel mail;
  // Only the service name is set: the titles and icons checked here need nothing else from the
  // model.
  mail.serviceName = "quillos";
  searchkit::QuicActionDataModel chat;
  chat.serviceName = "jabbro";
  // Built with the same display name lookup the application offers, so the expected title follows
  // a renamed service.
  const auto opener = "Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("quillos");
  struct Case {
    QuickActions action;
    std::string title;
    // An empty string means the name is not compared with a literal: the native app action is
    // checked against the service's icon, and the share icon only for being there.
    std::string image;
  };
  for (const auto& c : std::vector<Case>{
           {A::chatWithJabbro, "Chat with the user", "searchsdk-start-chat"},
           {A::openMoreOptions, "More Options", "searchsdk-more"},
           {A::makeCall, "Make a call", "searchsdk-start-call"},
           {A::sendEmail, "Send an email", "searchsdk-send-mail"},
           {A::expandResultMetaData, "Expand results", "searchsdk-eye"},
           {A::replyEmail, "Reply", "searchsdk-reply-mail"},
           {A::replyAllEmail, "Reply all", "searchsdk-replyall-mail"},
           {A::forwardEmail, "Forward", "searchsdk-forward-mail"},
           {A::openInNativeApp, opener, ""},
           {A::openInSameApp, "Open in app", "more-options-orisearch"},
           {A::openInWatchorApp, "Open in Watchr for Kelo Helpa", "searchsdk-service-watchr"},
           {A::copyURL, "Copy URL", "searchsdk-copy"},
           {A::openInSafari, "Open in Safari", "searchsdk-safari"},
           {A::shareURL, "Share URL", ""},
           {A::sendMailToSupport, "Send an email to support", "searchsdk-service-helpa-colored"},
           {A::sendmailToTeam, "Send an email to team", "searchsdk-send-mail"},
           {A::openInTriboGroup, "Open Tribo group", "searchsdk-service-tribo-colored"},
           {A::openInJabbroChannel, "Open Jabbro channel", "searchsdk-service-jabbro-colored"},
       }) {
    EXPECT_EQ(QuickActionsUtil::getActionName(c.action, mail), c.title);
    const auto image = QuickActionsUtil::getImage(c.action, mail);
    // Stops the test here, because the lines below dereference the image.
    ASSERT_TRUE(image) << c.title;
    if (c.action == A::openInNativeApp) {
      // The icon of this action depends on the row's service and not on the action alone, so the
      // expected name is looked up for the same service key.
      EXPECT_EQ(image->name(), searchkit::ServiceIconUtils::getServiceIcon("quillos")->name());
    } else if (!c.image.empty()) {
      EXPECT_EQ(image->name(), c.image) << c.title;
    }
  }
  // The same action is titled "Chat with the user" for the mail model in the table. A row that is
  // itself a chat changes the title.
  EXPECT_EQ(QuickActionsUtil::getActionName(A::chatWithJabbro, chat), "Continue chat");
}

// The system's share symbol squeezed into 18 × 28 points, 12 points from the left and 5 from the
// top of a clear 42 × 38 canvas.
TEST_F(QuickActionCatalogue, TheShareIconPadsTheSystemSymbol) {
  searchkit::QuicActionDataModel model;
  const auto icon = QuickActionsUtil::getImage(A::shareURL, model);
  ASSERT_TRUE(icon);
  // Sizes are in points, while the scan below counts pixels, which are points times the screen
  // scale.
  EXPECT_EQ(icon->size(), (ui::Size{42, 38}));
  const double scale = ui::Application::shared().device().screenScale;
  EXPECT_EQ(icon->scale(), scale);
  const auto pixels = platform::images::RGBAPixels::of(*icon);
  ASSERT_TRUE(pixels);
  // The bounds start inside out, with left and top at the far edges and right and bottom at 0, so
  // the first visible pixel replaces them. A fully clear image would leave left at the full width
  // and fail the first comparison.
  std::uint32_t left = pixels->width, top = pixels->height, right = 0, bottom = 0;
  for (std::uint32_t y = 0; y < pixels->height; ++y) {
    for (std::uint32_t x = 0; x < pixels->width; ++x) {
      // Index 3 is the alpha value. Any pixel that is not fully clear counts, including the faint
      // ones at a smoothed edge.
      if (pixels->pixel(x, y)[3] == 0) continue;
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
      bottom = std::max(bottom, y);
    }
  }
  // Worked through for a scale of 2: left is 12 × 2 = 24 and top is 5 × 2 = 10.
  EXPECT_EQ(left, static_cast<std::uint32_t>(12 * scale));
  EXPECT_EQ(top, static_cast<std::uint32_t>(5 * scale));
  // right and bottom are the last visible pixels, so one is added to get the edge after them. The
  // edge lies at 12 + 18 = 30 points across and 5 + 28 = 33 down, or 60 and 66 pixels at a scale
  // of 2. That leaves 12 points on the right and 5 below, the same margins as on the left and top.
  EXPECT_EQ(right + 1, static_cast<std::uint32_t>(30 * scale));
  EXPECT_EQ(bottom + 1, static_cast<std::uint32_t>(33 * scale));
}

}  // namespace
}  // namespace searchkittest
