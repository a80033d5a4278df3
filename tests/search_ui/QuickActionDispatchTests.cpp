/*
 * Checks what a quick action on a search result leads to: a sheet, an opened link, pasteboard
 * text, a snackbar, a share sheet or a tap on the row. A typical test stores rows as JSON, lets
 * QuickActionsUtil build a model from a results table or fills one by hand, runs an action through
 * QuickActionsUtil::open and drains the main queue before looking. The effects are read back from
 * Application, Pasteboard and KSSnackBar, which the whole process shares. The fixture therefore
 * resets them around a test, and table-driven tests reset again between cases where leftovers
 * would count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/QuilloResult.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/Views/QuickActions/newLongPressAlertView.h"
#include "tests/search_ui/ResultRowFixture.h"
#include "tests/search_ui/StoredRows.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using json = nlohmann::json;
using searchkit::QuicActionDataModel;
using searchkit::QuickActionProperties;
using searchkit::QuickActions;
using searchkit::QuickActionsUtil;

// Colours may depend on traits, so the tests resolve both sides against this one default
// collection and compare the concrete values.
const ui::TraitCollection kLight{};
// The ids are stored as text. The same 77 comes back as the number 77 in mailMessageID and as
// messageId=77 in the mail app's links, next to accId=5 and folderId=9.
const json kMail{{"message_id", "77"}, {"account_id", "5"}, {"folder_id", "9"}};

// An action without a title yields an empty string instead of being skipped, so a position in this
// list is also the position in sheet.actions().
std::vector<std::string> titles(const ui::AlertController& sheet) {
  std::vector<std::string> found;
  for (const auto& action : sheet.actions()) found.push_back(action->title().value_or(""));
  return found;
}

// Holds the links in the order they were opened, so a comparison with the full list catches a
// surplus link as well as a missing one.
std::vector<std::string> opened() {
  std::vector<std::string> urls;
  for (const auto& url : ui::Application::shared().openedURLs()) urls.push_back(url.absoluteString());
  return urls;
}

// Gives nullopt both when no snackbar was shown and when its label has no text, so comparing with
// an expected string simply fails in either case.
std::optional<std::string> snackbarText() {
  const auto bar = searchkit::KSSnackBar::PreviousInst();
  return bar ? bar->messageLabel()->text() : std::nullopt;
}

// Starts and ends with a reset device, because the state it touches is static and would otherwise
// leak from one test into the next, whichever order they run in.
class QuickActionDispatch : public ResultRowFixture {
 protected:
  QuickActionDispatch() { resetDevice(); }
  ~QuickActionDispatch() override {
    // Work still queued on the main queue has to run while the window and its table are there.
    // Drained after the reset, it could open a link or show a snackbar that the next test would
    // then find.
    drainMain();
    // The window is null in tests that never put a table on screen.
    if (window) window->setRootViewController(nullptr);
    resetDevice();
  }
  // Leaves the pasteboard at nullopt rather than at an empty text, which lets a test tell "nothing
  // was copied" from "an empty text was copied".
  static void resetDevice() {
    ui::Application::shared().reset();
    ui::Pasteboard::general().setString(std::nullopt);
    searchkit::KSSnackBar::reset();
  }
  // Takes a copy of the current device and changes just the idiom, so the device's other settings
  // stay as they are.
  static void useIdiom(ui::UserInterfaceIdiom idiom) {
    auto device = ui::Application::shared().device();
    device.idiom = idiom;
    ui::Application::shared().setDevice(device);
  }
  // The service's results table as the key window's root, its stored rows on screen.
  std::shared_ptr<searchkit::TableViewController> shownTable(const std::string& service) {
    // The order matters: the table needs a window before its reload can lay out rows, and the
    // drain lets queued work finish. After that cellForRow can return a cell; a table taken
    // straight from resultsTable is not on screen.
    auto table = resultsTable(service);
    window = showInKeyWindow(table);
    table->tableView()->reloadData();
    drainMain();
    return table;
  }
  // The model has neither a table nor an index path, just the properties that `fill` sets. That
  // suits actions that read nothing but their fields.
  static std::shared_ptr<QuicActionDataModel> modelWith(
      const std::function<void(QuickActionProperties&)>& fill) {
    auto model = std::make_shared<QuicActionDataModel>();
    fill(model->properties);
    return model;
  }

  // Kept by the fixture so that the window outlasts the helper that made it and the destructor can
  // take its root away.
  std::shared_ptr<ui::Window> window;
};

// Phone: the phone sheet; pad: the kit's sheet as a popover on the pressed row. Both list the row's
// actions last built first, after cancel, styled, and keep the model in the slot.
TEST_F(QuickActionDispatch, TheLongPressListIsThePhoneSheetOrAPopoverOnTheRow) {
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    const bool pad = idiom == ui::UserInterfaceIdiom::pad;
    // The idiom is set before the list is asked for, as it decides which class of sheet gets
    // built.
    useIdiom(idiom);
    storeRows("quillos", {kMail});
    const auto table = shownTable("quillos");
    const auto cell = table->tableView()->cellForRow({0, 0});
    ASSERT_TRUE(cell);
    QuickActionsUtil::showLongPressAlertView("quillos", {0, 0}, table, cell);
    drainMain();
    // This cast succeeds for both sheets, since the phone sheet is a KSAlertViewController too.
    // The narrower cast further down is what tells them apart.
    const auto sheet =
        std::dynamic_pointer_cast<searchkit::KSAlertViewController>(table->presentedViewController());
    ASSERT_TRUE(sheet) << pad;
    EXPECT_EQ(std::dynamic_pointer_cast<searchkit::newLongPressAlertView>(sheet) != nullptr, !pad);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::actionSheet);
    EXPECT_EQ(sheet->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
    EXPECT_EQ(sheet->popoverPresentationController().sourceView.lock(), cell);
    EXPECT_EQ(sheet->popoverPresentationController().sourceRect, cell->bounds());
    EXPECT_EQ(titles(*sheet),
              (std::vector<std::string>{
                  sheet->cancelText.value_or("?"), "Reply", "Reply all", "Forward",
                  "Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("quillos")}));
    // Cancel sits at index 0 on this sheet, so index 1 is the first real action, Reply.
    const auto& reply = sheet->actions()[1];
    ASSERT_TRUE(reply->image());
    EXPECT_EQ(reply->image()->name(), "searchsdk-reply-mail");
    EXPECT_EQ(reply->imageTintColor()->resolved(kLight), ui::Color::gray().resolved(kLight));
    EXPECT_EQ(reply->titleTextColor()->resolved(kLight),
              searchkit::ColorConstants::Components::AlertView::textColor().resolved(kLight));
    EXPECT_EQ(reply->titleTextAlignment(), ui::TextAlignment::left);
    // The slot is a static member of the phone sheet's class, so it can be read without an object
    // of that class. Its actions stand in the same order as the titles, without the cancel entry.
    const auto& slot = searchkit::newLongPressAlertView::quickActionDataModel;
    EXPECT_EQ(slot->actions,
              (std::vector<QuickActions>{QuickActions::replyEmail, QuickActions::replyAllEmail,
                                         QuickActions::forwardEmail, QuickActions::openInNativeApp}));
    EXPECT_EQ(slot->properties.mailMessageID, 77);
    // The sheet is closed before the next idiom's turn, so that no presentation is left standing
    // when the next table goes up.
    sheet->dismiss(false);
    drainMain();
  }
}

// A lorra row with nothing but its id has no quick actions. The two ways in word their messages
// differently ("quick actions" after a long press, "Quick Actions" from a callout), so the exact
// text also shows which one ran.
TEST_F(QuickActionDispatch, EmptyListsShowTheirSnackbarAndNoSheet) {
  storeRows("lorra", {{{"lorra_id", "4"}}});
  const auto table = shownTable("lorra");
  QuickActionsUtil::showLongPressAlertView("lorra", {0, 0}, table, table->tableView()->cellForRow({0, 0}));
  drainMain();
  EXPECT_FALSE(table->presentedViewController());
  EXPECT_EQ(snackbarText(), "No quick actions are available");
  // The model goes into the slot even though no sheet follows, so a filled slot does not mean that
  // a sheet is showing.
  EXPECT_EQ(searchkit::newLongPressAlertView::quickActionDataModel->serviceName, "lorra")
      << "the slot holds it";

  searchkit::KSSnackBar::reset();
  // The callout path takes a ready model and a bar item to point at, instead of a row and its
  // cell. With the first snackbar dropped above, the text read below can come from this call
  // alone.
  QuickActionsUtil::showCalloutAlert(QuickActionsUtil::getQuickActionsForService("lorra", {0, 0}, table),
                                     ui::BarButtonItem::withImage(nullptr, ui::BarButtonItemStyle::done));
  drainMain();
  EXPECT_FALSE(table->presentedViewController());
  EXPECT_EQ(snackbarText(), "No Quick Actions are available");
}

// The phone sheet draws its row copy without highlighting; once it is on screen the switch is back.
TEST_F(QuickActionDispatch, HighlightingIsRestoredOnceTheSheetIsPresented) {
  storeRows("quillos", {kMail});
  const auto table = shownTable("quillos");
  auto& kit = *searchkit::KeloSearchKit::sharedInstance();
  // Highlighting is on when the sheet is asked for and is then switched off by hand. Finding it on
  // again later proves that it was put back; had the test left it on, a restore that never ran
  // would go unnoticed.
  kit.setResultsHighlightingEnabled(true);
  QuickActionsUtil::showLongPressAlertView("quillos", {0, 0}, table, table->tableView()->cellForRow({0, 0}));
  kit.setResultsHighlightingEnabled(false);
  // The wait ends when the sheet is presented and the switch is on, both at once, so it does not
  // depend on how many turns the presentation takes.
  ASSERT_TRUE(
      pumpUntil([&] { return table->presentedViewController() && kit.resultsHighlightingEnabled(); }));
}

TEST_F(QuickActionDispatch, EachActionOpensCopiesOrMailsWhatItsFieldsSay) {
  // One action with its input and its complete outcome. `installed` lists the URL schemes the
  // device can open, and `opened` is the full list of links expected, empty when nothing may open.
  struct Case {
    std::string name;
    QuickActions action;
    std::function<void(QuickActionProperties&)> fill;
    std::vector<std::string> installed;
    std::vector<std::string> opened;
    // nullopt means the pasteboard was left alone, while an empty string means an empty text was
    // written. The copy case without an address expects the latter.
    std::optional<std::string> copied;
  };
  const auto none = [](QuickActionProperties&) {};
  // The expected links show how the fields are rewritten. "+49 155-12" is dialled as +4915512,
  // losing the space and the dash but keeping the plus, and the @ of a mail address becomes %40.
  // Text with spaces, such as "not an address", does not parse as a URL and opens nothing. The
  // last two cases have a good address and still open nothing, because open() does not act on it
  // for those actions.
  const std::vector<Case> cases = {
      {"copy",
       QuickActions::copyURL,
       [](auto& p) { p.calloutURL = "https://a.kelo.test/x"; },
       {},
       {},
       "https://a.kelo.test/x"},
      {"copy without an address copies the empty text", QuickActions::copyURL, none, {}, {}, ""},
      {"browser",
       QuickActions::openInSafari,
       [](auto& p) { p.calloutURL = "https://a.kelo.test/x"; },
       {},
       {"https://a.kelo.test/x"},
       std::nullopt},
      {"browser with no address",
       QuickActions::openInSafari,
       [](auto& p) { p.calloutURL = "not an address"; },
       {},
       {},
       std::nullopt},
      {"call",
       QuickActions::makeCall,
       [](auto& p) { p.phoneNumber = "+49 155-12"; },
       {},
       {"telprompt:+4915512"},
       std::nullopt},
      {"mail",
       QuickActions::sendEmail,
       [](auto& p) { p.emailAddress = "ann@x.test"; },
       {"kelomailto"},
       {"kelomailto://compose?to=ann%40x.test"},
       std::nullopt},
      {"support mail",
       QuickActions::sendMailToSupport,
       [](auto& p) {
         // Both addresses are filled so that the case shows which one wins: support mail goes to
         // emailAddress, giving to=help%40x.test.
         p.emailAddress = "help@x.test";
         p.teamEmailAddress = "team@x.test";
       },
       {"kelomailto"},
       {"kelomailto://compose?to=help%40x.test"},
       std::nullopt},
      {"team mail goes to the department's own alias",
       QuickActions::sendmailToTeam,
       [](auto& p) {
         // The same two addresses as for support mail, but here teamEmailAddress wins, giving
         // to=team%40x.test.
         p.emailAddress = "help@x.test";
         p.teamEmailAddress = "team@x.test";
       },
       {"kelomailto"},
       {"kelomailto://compose?to=team%40x.test"},
       std::nullopt},
      {"group",
       QuickActions::openInTriboGroup,
       [](auto& p) { p.triboGroupURL = "https://tribo.kelo.test/g/1"; },
       {"kelotribo"},
       {"https://tribo.kelo.test/g/1"},
       std::nullopt},
      {"group that is no address",
       QuickActions::openInTriboGroup,
       [](auto& p) { p.triboGroupURL = "a group"; },
       {"kelotribo"},
       {},
       std::nullopt},
      {"channel",
       QuickActions::openInJabbroChannel,
       [](auto& p) { p.jabbroChannelURL = "https://chat.kelo.test/c/1"; },
       {"kelochat"},
       {"https://chat.kelo.test/c/1"},
       std::nullopt},
      {"chat with a person",
       QuickActions::chatWithJabbro,
       [](auto& p) {
         // Without a chat id the link names the person: the id 2002, then the first word of the
         // display name, so "Ann Lee" ends up as #Ann.
         p.userKUID = 2002;
         p.userDisplayName = "Ann Lee";
       },
       {"kelochat", "kelojabbro"},
       {"kelojabbro://contact?2002#Ann"},
       std::nullopt},
      {"more options",
       QuickActions::openMoreOptions,
       [](auto& p) { p.calloutURL = "https://a.kelo.test/x"; },
       {},
       {},
       std::nullopt},
      {"expand",
       QuickActions::expandResultMetaData,
       [](auto& p) { p.calloutURL = "https://a.kelo.test/x"; },
       {},
       {},
       std::nullopt},
  };
  for (const auto& c : cases) {
    // The pasteboard and the whole list of opened links are compared, so nothing may remain from
    // the case before. The schemes go in after the reset.
    resetDevice();
    for (const auto& scheme : c.installed) ui::Application::shared().installURLScheme(scheme);
    QuickActionsUtil::open(c.action, modelWith(c.fill));
    drainMain();
    EXPECT_EQ(opened(), c.opened) << c.name;
    EXPECT_EQ(ui::Pasteboard::general().string(), c.copied) << c.name;
  }
}

// The open action of each service's row, with the service's app on the phone: the row's own link.
TEST_F(QuickActionDispatch, TheOpenActionOpensEachServicesApp) {
  // `item` is the stored row and `metaData` is what the service sends along with its rows; nullptr
  // there becomes JSON null, a service without metadata. An empty `opened` means that the action
  // must do nothing.
  struct Case {
    std::string service;
    json item;
    json metaData;
    std::vector<std::string> installed;
    std::vector<std::string> opened;
  };
  // Hosts in the expected links come from the same configuration the links are built from, so a
  // change of host does not break these cases.
  const auto config = searchkit::KeloAppsDeepLinkUtil::urlConfig();
  // Portal 600 can reach a helpa link from here or from the row's own KSOID. The contact row has
  // no KSOID and still gets portalId=600, so the metadata is enough.
  const json desk{
      {"department_id", "3"}, {"department_name", "Desk"}, {"portal_id", "600"}, {"portal_name", "P"}};
  // Shared by the ledgr and billr rows: org_id 60 becomes organization_id=60, while the module and
  // the id in the path, invoices/inv-3, also stand in the row.
  const json org{{"org_id", "60"}, {"org_name", "Acme"}, {"module", "invoices"}};
  // Some services need more than an id. A helpa row's module_id picks the screen: 1 gives tickets,
  // 3 gives contacts and 2 gives no link. A vaulto row with isFolder "true" opens /folder/f1, and
  // one without that field opens /file/d1. A tribo link joins the row's type and id with the
  // network from the metadata: sid, 88 and 4 make sid/88/4.
  const std::vector<Case> cases = {
      {"jabbro",
       {{"chid", "CT_9"}, {"ctype", "1"}, {"time", "1700"}},
       {{"total_no_of_results", 1}},
       {"kelochat", "kelojabbro"},
       {"kelojabbro://chat?CT_9#1700"}},
      {"personalContacts", {{"contact_id", "3"}, {"account_id", "2002"}}, nullptr, {}, {}},
      {"staffa",
       {{"id", "E1"}, {"mailid", "ann@x.test"}},
       nullptr,
       {"kelostaffa1"},
       {"kelostaffa1://user/details?email=ann@x.test"}},
      {"quillos",
       kMail,
       nullptr,
       {"keloquillodetail"},
       {"keloquillodetail://view?kuid=1001&accId=5&messageId=77&folderId=9"}},
      {"tribo",
       {{"id", "88"}, {"type", "sid"}},
       {{"network_id", "4"}, {"network_name", "Team"}},
       {"kelotribo"},
       {"kelotribo://sid/88/4"}},
      {"documents",
       {{"document_id", "d1"}},
       nullptr,
       {"keloScribo"},
       {"https://" + config->scriboServerHost + searchclient::KSAPIClient::ScriboResourceAPI::ApiPath +
        "/d1"}},
      {"salix",
       {{"id", "31"}, {"mod", "Leads"}},
       {{"module_name", "Leads"},
        {"modules_metadata",
         {{"Leads", {{"mand_col", "Company"}, {"search_data_type_columns", json::object()}}}}}},
       {"kelosalix"},
       {"kelosalix://?module=Leads&record_id=31&kuid=1001&operation=view"}},
      {"helpa",
       {{"entity_id", 5}, {"module_id", "1"}, {"KSOID", "600"}},
       desk,
       {"kelohelpa"},
       {"kelohelpa://tickets?entity=5&portalId=600"}},
      {"helpa",
       {{"entity_id", 5}, {"module_id", "3"}},
       desk,
       {"kelohelpa"},
       {"kelohelpa://contacts?entity=5&portalId=600"}},
      // Without the portal's id, or for a solution, there is nothing to open.
      {"helpa", {{"entity_id", 5}, {"module_id", "1"}}, nullptr, {"kelohelpa"}, {}},
      {"helpa", {{"entity_id", 5}, {"module_id", "2"}}, desk, {"kelohelpa"}, {}},
      {"lorra", {{"lorra_id", "4"}}, nullptr, {}, {}},
      {"website", kHelpArticle, kHelpArticlePage, {}, {}},
      {"blastr",
       {{"campaign_key", "c1"}},
       {{"module_id", "1"}},
       {"keloblastr"},
       {"keloblastr://?modulename=Blastr&identifier=orisearch&kuid=1001&campaignkey=c1"}},
      {"buildr",
       {{"aId", "4"}, {"auth", "Asha"}, {"lN", "crm"}},
       nullptr,
       {"kelobuildr"},
       {"kelobuildr://" + config->buildrServiceHost + "/Asha/crm"}},
      {"chartr",
       {{"vId", "4"}},
       nullptr,
       {"kelochartr"},
       {"https://" + config->chartrWebHost + "/open-view/4"}},
      {"vaulto",
       {{"documentId", "f1"}, {"isFolder", "true"}},
       nullptr,
       {"kelocofra"},
       {"https://" + config->vaultoWebHost + "/folder/f1"}},
      {"vaulto",
       {{"documentId", "d1"}},
       nullptr,
       {"kelocofra"},
       {"https://" + config->vaultoWebHost + "/file/d1"}},
      {"ledgr",
       {{"id", "inv-3"}, {"modules", "invoices"}},
       org,
       {"kledgr"},
       {"https://" + config->ledgrWebHost + "/switch?organization_id=60&redirect_url=/app#/invoices/inv-3"}},
      {"billr",
       {{"id", "inv-3"}, {"modules", "invoices"}},
       org,
       {"kbillr"},
       {"https://" + config->billrWebHost + "/switch?organization_id=60&redirect_url=/app#/invoices/inv-3"}},
  };
  // The results list names the signed-in user once a table has loaded.
  searchkit::TableViewController::currentUserKUID = kSignedInUser;
  for (const auto& c : cases) {
    resetDevice();
    for (const auto& scheme : c.installed) ui::Application::shared().installURLScheme(scheme);
    // This static is not covered by resetDevice. Services such as helpa come up several times with
    // different metadata, and portal sections kept from an earlier case could supply a portal that
    // the current one is meant to lack.
    searchkit::SearchResultsViewModel::serviceMultiPortalSections.clear();
    storeRows(c.service, {c.item}, c.metaData);
    const auto model =
        QuickActionsUtil::getQuickActionsForService(c.service, {0, 0}, resultsTable(c.service));
    // The action is named outright instead of being picked from the model's list. That way a row
    // that offers no actions, like the lorra one, is also shown to open nothing.
    QuickActionsUtil::open(QuickActions::openInNativeApp, model);
    drainMain();
    EXPECT_EQ(opened(), c.opened) << c.service << " " << c.item.dump();
  }
  // A static too, so it would outlive the test. It is emptied to keep later tests from seeing a
  // signed-in user they did not set up.
  searchkit::TableViewController::currentUserKUID.clear();
}

// Reply, reply all and forward open the mail app on the message; the companion action opens the
// help desk's watch app on the ticket, from the list and from the deep-link sheet.
TEST_F(QuickActionDispatch, MailAndCompanionActionsOpenTheirApps) {
  ui::Application::shared().installURLScheme("keloquillodetail");
  ui::Application::shared().installURLScheme("kelohelpawatchr");
  storeRows("quillos", {kMail});
  // The table is really shown here, not just built: the links below carry kuid=1001, and the
  // signed-in user is known once a table has loaded. It also sets `window`, which the sheet is
  // presented from further down.
  const auto mail = QuickActionsUtil::getQuickActionsForService("quillos", {0, 0}, shownTable("quillos"));
  for (const auto action :
       {QuickActions::replyEmail, QuickActions::replyAllEmail, QuickActions::forwardEmail}) {
    // No reset follows these calls. The links pile up in order and are compared in one go at the
    // end.
    QuickActionsUtil::open(action, mail);
  }
  const json ticket{{"entity_id", 5}, {"module_id", "1"}, {"KSOID", "600"}, {"CONTACTNAME", "Cy"}};
  storeRows("helpa", {ticket});
  const auto desk = QuickActionsUtil::getQuickActionsForService("helpa", {0, 0}, resultsTable("helpa"));
  QuickActionsUtil::open(QuickActions::openInWatchorApp, desk);
  // The sheet gets the row's view model out of the quick action model, so both routes start from
  // the same ticket. KSOID 600 becomes orgId=600 and entity_id 5 becomes ticketId=5, which is why
  // the last two links are equal.
  const searchkit::ServiceDeepLinkHandlerAlert alert("helpa", desk->searchCellResultModel);
  window->rootViewController()->present(alert.alertController(), false);
  drainMain();
  ASSERT_TRUE(ui::ScreenDriver().tapAlertAction("Open in Watchr for Kelo Helpa"));
  drainMain();
  EXPECT_EQ(opened(),
            (std::vector<std::string>{"keloquillodetail://reply?kuid=1001&accId=5&messageId=77&folderId=9",
                                      "keloquillodetail://replyAll?kuid=1001&accId=5&messageId=77&folderId=9",
                                      "keloquillodetail://forward?kuid=1001&accId=5&messageId=77&folderId=9",
                                      "kelohelpawatchr://?orgId=600&ticketId=5",
                                      "kelohelpawatchr://?orgId=600&ticketId=5"}));
}

// The share sheet offers the address, never saving to the photos, pointing at the row's cell or,
// for a row off screen, at an empty view; an address that does not parse shares nothing.
TEST_F(QuickActionDispatch, ShareOffersTheAddressFromTheTopScreen) {
  storeRows("website", {kHelpArticle}, kHelpArticlePage);
  const auto table = shownTable("website");
  const auto cell = table->tableView()->cellForRow({0, 0});
  ASSERT_TRUE(cell);
  const auto model = QuickActionsUtil::getQuickActionsForService("website", {0, 0}, table);
  // This model's table is not in the window, so there is no cell on screen for the share sheet to
  // point at.
  const auto detached =
      QuickActionsUtil::getQuickActionsForService("website", {0, 0}, resultsTable("website"));
  using Anchored = std::pair<std::shared_ptr<QuicActionDataModel>, std::shared_ptr<ui::View>>;
  // A null anchor marks the row that is off screen. Its sheet must still appear on `table`, the
  // top screen, and not on the model's own table.
  for (const auto& [shared, anchor] : {Anchored{model, cell->contentView()}, Anchored{detached, nullptr}}) {
    QuickActionsUtil::open(QuickActions::shareURL, shared);
    drainMain();
    const auto sheet =
        std::dynamic_pointer_cast<ui::ActivityViewController>(table->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->urlItems().size(), 1U);
    EXPECT_EQ(sheet->urlItems()[0].absoluteString(), "https://help.kelo.test/mail/setup.html?kgs=1");
    EXPECT_EQ(sheet->excludedActivityTypes(), std::vector<std::string>{ui::ActivityType::saveToCameraRoll});
    const auto& popover = sheet->popoverPresentationController();
    // The popover refers to its source view weakly, so a view made just for this purpose must be
    // owned by something else or it would be gone by now.
    const auto pointedAt = popover.sourceView.lock();
    ASSERT_TRUE(pointedAt);
    if (anchor) {
      EXPECT_EQ(pointedAt, anchor);
    } else {
      EXPECT_FALSE(pointedAt->superview()) << "an empty view of its own";
    }
    EXPECT_EQ(popover.permittedArrowDirections, ui::PopoverArrowDirection::any);
    sheet->dismiss(false);
    drainMain();
  }
  // The earlier sheets are closed by now, so finding none presented really means that this address
  // led to none.
  QuickActionsUtil::open(QuickActions::shareURL, modelWith([](auto& p) { p.calloutURL = "not an address"; }));
  drainMain();
  EXPECT_FALSE(table->presentedViewController());
}

// Opening in the same app taps the row; a place the table does not show taps nothing.
TEST_F(QuickActionDispatch, OpeningInTheSameAppTapsTheRowItNames) {
  storeRows("lorra", {{{"lorra_id", "4"}, {"type", "1"}}});
  const auto table = shownTable("lorra");
  struct Case {
    std::string name;
    std::optional<ui::IndexPath> at;
    bool tapped;
  };
  // The table has a single row at {0, 0}. The other places are one step past the last row, beyond
  // the last section, at a negative row, and not set at all; looking them up has to end quietly.
  for (const auto& c : std::vector<Case>{{"the row", ui::IndexPath{0, 0}, true},
                                         {"no place yet", std::nullopt, false},
                                         {"past the rows", ui::IndexPath{0, 1}, false},
                                         {"past the sections", ui::IndexPath{3, 0}, false},
                                         {"before the rows", ui::IndexPath{0, -1}, false}}) {
    // The case that does tap comes first. Were its snackbar left in place, the cases after it
    // would read the same text and look tapped.
    searchkit::KSSnackBar::reset();
    auto model = std::make_shared<QuicActionDataModel>();
    model->tableVC = table;
    model->indexPath = c.at;
    QuickActionsUtil::open(QuickActions::openInSameApp, model);
    drainMain();
    // A wiki's file has no preview: the tap says so.
    EXPECT_EQ(snackbarText() == "Result preview is not supported.", c.tapped) << c.name;
  }
}

// The callouts' deep-link sheet: the service's app, the help desk's companion app, cancel.
TEST_F(QuickActionDispatch, TheDeepLinkSheetOffersTheServicesAppAndForTicketsTheCompanion) {
  const auto mail = std::make_shared<searchkit::QuilloResultViewModel>(
      record<searchclient::QuilloResult>({{"message_id", "77"}, {"account_id", "5"}}));
  const auto ticket = std::make_shared<searchkit::HelpaResultViewModel>(record<searchclient::HelpaResult>(
      {{"entity_id", 5}, {"module_id", "1"}, {"KSOID", "600"}, {"CONTACTNAME", "Cy"}}));
  // `row` may be null: the sheet then still offers the service's app, but no companion, since
  // there is no ticket to open. Cancel comes last here, unlike on the long-press sheet.
  struct Case {
    std::string service;
    std::shared_ptr<searchkit::ResultViewModel> row;
    std::vector<std::string> titles;
  };
  for (const auto& c : std::vector<Case>{
           {"quillos",
            mail,
            {"Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("quillos"), "CANCEL"}},
           {"helpa",
            ticket,
            {"Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("helpa"),
             "Open in Watchr for Kelo Helpa", "CANCEL"}},
           {"helpa",
            nullptr,
            {"Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("helpa"), "CANCEL"}},
       }) {
    const searchkit::ServiceDeepLinkHandlerAlert alert(c.service, c.row);
    const auto& sheet = *alert.alertController();
    EXPECT_EQ(sheet.title(), "More options");
    EXPECT_EQ(titles(sheet), c.titles) << c.service;
    const auto& open = *sheet.actions()[0];
    ASSERT_TRUE(open.image());
    EXPECT_EQ(open.image()->name(), searchkit::ServiceIconUtils::getServiceIcon(c.service)->name());
    EXPECT_EQ(open.imageTintColor()->resolved(kLight), ui::Color::gray().resolved(kLight));
    EXPECT_EQ(open.titleTextColor()->resolved(kLight), ui::Color::black().resolved(kLight));
    EXPECT_EQ(open.titleTextAlignment(), ui::TextAlignment::left);
    // Three titles occur just when the companion is listed, and it then stands between the
    // service's app and cancel, at index 1.
    if (c.titles.size() == 3) {
      EXPECT_EQ(sheet.actions()[1]->image()->name(), "searchsdk-service-watchr");
    }
  }
}

// Presented as a popover on the tapped bar item on a pad, as a plain sheet elsewhere; closed again.
TEST_F(QuickActionDispatch, TheDeepLinkSheetShowsPerIdiomAndCloses) {
  const auto host = std::make_shared<ui::ViewController>();
  window = showInKeyWindow(host);
  const auto button = ui::BarButtonItem::withImage(nullptr, ui::BarButtonItemStyle::done);
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    useIdiom(idiom);
    // No row is needed to show and close the sheet. A new alert is made for each idiom, so neither
    // the style nor the bar item can carry over from the phone to the pad.
    searchkit::ServiceDeepLinkHandlerAlert alert("quillos", nullptr);
    alert.presentAlertDialog(button, *host);
    drainMain();
    ASSERT_EQ(host->presentedViewController(), alert.alertController());
    const bool pad = idiom == ui::UserInterfaceIdiom::pad;
    // Comparing with `pad` checks both directions at once: a popover on the tapped button for the
    // pad, and neither of the two on the phone.
    EXPECT_EQ(alert.alertController()->modalPresentationStyle() == ui::ModalPresentationStyle::popover, pad);
    EXPECT_EQ(alert.alertController()->popoverBarButtonItem() == button, pad);
    alert.closeAlertDialog();
    drainMain();
    EXPECT_FALSE(host->presentedViewController());
  }
}

}  // namespace
}  // namespace searchkittest
