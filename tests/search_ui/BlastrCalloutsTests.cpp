/*
 * Runs the three Blastr callouts, the campaign detail, the mailing-list card and the subscriber
 * card, against a local search server. A test seeds a record under its key, pushes the screen
 * built from a results row, waits for the server to have been asked and for the queue to empty,
 * then compares the request sent and the rows shown. Failures are scripted on the server before
 * the screen appears, and the retry button is tapped as a user would. The server lives for the
 * whole suite, while the kit, the routing, the locale and the window are set up anew for each
 * test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Locale.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"
#include "search_client/Model/Search/Results/BlastrResult.h"
#include "search_ui/Callouts/BlastrCalloutViewController.h"
#include "search_ui/Callouts/BlastrDetailViewController.h"
#include "search_ui/Callouts/BlastrListCell.h"
#include "search_ui/Callouts/BlastrListViewCallout.h"
#include "search_ui/Callouts/CardViewCell.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/Settings/SettingsHeaderViewCell.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"
#include "tests/search_ui/CalloutRows.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/RecordingCalloutAPI.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using json = nlohmann::json;
using searchkit::BlastrDetailViewController;
using searchkit::BlastrListViewCallout;
using searchkit::BlastrResultViewModal;
using searchkit::DataLabelAndValue;
using Query = std::map<std::string, std::string>;
using Rows = std::vector<DataLabelAndValue>;

// The server is told to require this token and the kit's adapter supplies it, so both ends have to
// use this one constant.
constexpr const char* kBlastrToken = "blastr-token";
// 9 October 2025, 08:53:20 UTC.
constexpr std::int64_t kSentAt = 1'760'000'000'000;

// Rows as "label=value" lines, readable when they differ.
std::string text(const Rows& rows) {
  // Each row ends its own line, so no rows give an empty text, and a difference in order shows as
  // well as one in content.
  std::string lines;
  for (const auto& row : rows) lines += row.dataLabel + "=" + row.dataValue + "\n";
  return lines;
}

// A Blastr row of a kind ("1" campaign, "2" subscriber, "3" list), as the results list holds it.
std::shared_ptr<BlastrResultViewModal> blastrRow(const std::string& kind, const json& fields) {
  // The kind travels as the module id of the metadata, not among the fields, and it decides which
  // callout the row is for.
  return std::make_shared<BlastrResultViewModal>(
      resultOf<searchclient::BlastrResult>(fields),
      searchclient::BlastrResultsMetaData::fromDictionary({{"module_id", kind}}));
}

// The kit started for one user against one search server for the whole suite; the server only
// takes that user's token, and each test seeds the records it asks for.
class BlastrCalloutsTest : public testsupport::PlatformFixture {
 protected:
  // One server serves the suite, so requests and replies from one test would be seen by the next.
  // The constructor clears the requests, and seeding a key again is how tests set its reply.
  static void SetUpTestSuite() { kelo = new localkelo::LocalKelo(); }
  static void TearDownTestSuite() {
    delete kelo;
    kelo = nullptr;
  }

  // The order matters: routing and trust come first, then the token, then a clean kit that is
  // started with the adapter, and last the window, whose first screen may already need all of it.
  BlastrCalloutsTest() {
    auto& routing = platform::net::NetworkRouting::shared();
    routing.reset();
    for (const auto* host : {localkelo::LocalKelo::kSearchHost, localkelo::LocalKelo::kCampaignPreviewHost}) {
      // Both public host names lead to the same local port, so the callout requests and the
      // preview page are answered by one server.
      EXPECT_TRUE(routing.mapHost(host, "127.0.0.1", kelo->search().port()));
    }
    EXPECT_TRUE(routing.trustCertificateAuthority(kelo->certificateAuthorityPEM()));
    // Tests count callout requests from zero, as in waitForCallouts(1), so those of earlier tests
    // have to go.
    kelo->search().clearRequests();
    kelo->searchService().requireToken(kBlastrToken);
    // The kit and its client are dropped before they are started again, so no session or setting
    // of an earlier test is carried over.
    reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", kBlastrToken));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
    // Times read the same wherever the tests run.
    platform::Locale::setCurrentTimeZone("Asia/Kolkata");
    platform::Locale::setCurrentIdentifier("en_US");
    // Formatters already made may hold the old zone and locale, so the cache is emptied after both
    // have been set.
    searchkit::DateUtils::resetCachedFormatters();
    // Mail links are tried against this scheme, and the tests expect addresses that begin with it.
    ui::Application::shared().installURLScheme("kelomailto");
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }
  ~BlastrCalloutsTest() override {
    // Requests still under way are let finish before the screens, the kit and the routing they use
    // are taken down.
    waitUntilIdle();
    window->setRootViewController(nullptr);
    reset();
    platform::Locale::reset();
    searchkit::DateUtils::resetCachedFormatters();
    platform::net::NetworkRouting::shared().reset();
    ui::Application::shared().reset();
    // This hand-off is a static member, so a row left in it would outlive the test and reach the
    // next card made.
    searchkit::BlastrCalloutViewController::blastrResultViewModal = nullptr;
  }

  static void reset() {
    searchkit::KeloSearchKit::reset();
    searchclient::KeloSearchClientKit::reset();
  }

  // Shown on the navigation stack, as the results list shows it.
  template <class Screen>
  std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
    // Draining lets the screen load and send its request, which the tests then wait for.
    navigation->pushViewController(screen, false);
    drainMain();
    return screen;
  }
  // Until a request has been answered and what it queued has run.
  void waitForCallouts(std::size_t count) {
    // `count` is the total since the test began, not the number of new requests, so callers in a
    // loop pass the count before plus one. Seeing the request on the server does not mean its
    // reply has been shown, hence the wait for quiet and the drain after it.
    EXPECT_TRUE(pumpUntil([&] { return callouts().size() >= count; }));
    EXPECT_TRUE(waitUntilIdle());
    drainMain();
  }
  // The query of each callout request the server got, in order.
  static std::vector<Query> callouts() {
    // Requests to other paths, such as the campaign preview page, are left out, so the counts
    // speak of callouts alone.
    std::vector<Query> queries;
    for (const auto& request : kelo->search().requests()) {
      if (request.path == localkelo::SearchService::kCalloutPath) {
        queries.push_back(localkelo::SearchService::queryParameters(request));
      }
    }
    return queries;
  }
  // `identifier` is the campaign key, list key or mail address that the request will carry. An
  // empty one serves requests that name none.
  static void seed(const std::string& identifier, const json& record) {
    kelo->searchService().setCalloutReply("blastr", {identifier}, calloutReply(200, record));
  }
  // Null unless the table's background is the error view, so this serves as the check both for a
  // failure and for its absence.
  static std::shared_ptr<searchkit::SearchResultsErrorMessage> errorView(ui::TableView& table) {
    return std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(table.backgroundView());
  }
  // The label and value of each row the table shows.
  static Rows shownRows(ui::TableView& table) {
    // The table is reloaded and laid out first, because a cell can be asked for only once its row
    // has been shown.
    table.reloadData();
    table.layoutIfNeeded();
    Rows rows;
    for (int row = 0; row < table.numberOfRows(0); ++row) {
      const auto cell =
          std::dynamic_pointer_cast<searchkit::KeyValueTableViewCell>(table.cellForRow({0, row}));
      if (!cell) {
        // A row of another kind is reported and skipped, so the remaining rows still appear in the
        // comparison.
        ADD_FAILURE() << "row " << row << " is no label and value row";
        continue;
      }
      rows.push_back(
          {cell->dataLabel.lock()->text().value_or(""), cell->dataValue.lock()->text().value_or("")});
    }
    return rows;
  }
  // Follows the presented screens from the root up to the last one, and gives null if that is no
  // browser. A browser left open would therefore be found by the next check.
  static std::shared_ptr<platform::web::BrowserViewController> browser() {
    auto top = ui::Application::shared().keyWindow()->rootViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return std::dynamic_pointer_cast<platform::web::BrowserViewController>(top);
  }

  // Shared by the static helpers, and valid from SetUpTestSuite until TearDownTestSuite.
  static inline localkelo::LocalKelo* kelo = nullptr;
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect(0, 0, 375, 812));
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
  ui::ScreenDriver driver;
};

// --- Campaign detail ---

std::shared_ptr<BlastrDetailViewController> detailFor(std::shared_ptr<BlastrResultViewModal> row) {
  // The row is handed over before the screen is shown, since loading the view starts the request
  // from it.
  auto screen = std::make_shared<BlastrDetailViewController>();
  screen->blastrResultViewModal = std::move(row);
  return screen;
}

// The record's rows in the screen's order, the times as local dates to the minute; a time that is
// no number reads as the time 0.
TEST_F(BlastrCalloutsTest, CampaignRowsTakeTheScreensOrderAndShowTimesToTheMinute) {
  using Property = searchkit::BlastrCalloutRequest::Property;
  struct Case {
    std::string name;
    searchkit::BlastrCalloutRequest::Fields fields;
    Rows expected;
  };
  // 08:53:20 UTC is 14:23:20 in Kolkata, five and a half hours on, thus 2:23 PM. The space at the
  // end is part of the screen's format.
  const std::string sent = "09 Oct 2025 2:23 PM ";
  // A minute more gives 2:24 PM. Adding 39,999 ms reaches 14:23:59.999, which still reads 2:23 and
  // so tells dropping from rounding. The time 0 reads 5:30 AM on 1 January 1970 because of the
  // zone, and fields that belong to no campaign row leave nothing behind.
  const std::vector<Case> cases = {
      {"every field, given out of order",
       {{Property::Last_Modified_time, std::to_string(kSentAt + 60'000)},
        {Property::Reply_To, "r@kelo.test"},
        {Property::Email_Subject, "Spring"},
        {Property::Campaign_Create_Time, std::to_string(kSentAt)},
        {Property::Subject_B, "B"},
        {Property::Sender_Name, "Ravi"},
        {Property::Subject_A, "A"},
        {Property::Sender_Address, "s@kelo.test"},
        {Property::Note, "not a campaign field"}},
       {{"Subject", "Spring"},
        {"Subject A", "A"},
        {"Subject B", "B"},
        {"Sender Name", "Ravi"},
        {"Sender Address", "s@kelo.test"},
        {"Reply To", "r@kelo.test"},
        {"Campaigns Create Time", sent},
        {"Last Modified Time", "09 Oct 2025 2:24 PM "}}},
      {"seconds are dropped, not rounded",
       {{Property::Campaign_Create_Time, std::to_string(kSentAt + 39'999)},
        {Property::Last_Modified_time, std::to_string(kSentAt + 1)}},
       {{"Campaigns Create Time", sent}, {"Last Modified Time", sent}}},
      {"a time that is no number",
       {{Property::Campaign_Create_Time, "12a"}},
       {{"Campaigns Create Time", "01 Jan 1970 5:30 AM "}}},
      {"nothing of a campaign", {{Property::City, "Pune"}}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(BlastrDetailViewController::getKeyValuePairsFor(c.fields)), text(c.expected)) << c.name;
  }
}

// The request names the campaign; the result's status goes second, or first when the record gave
// no row, and no status adds none.
TEST_F(BlastrCalloutsTest, CampaignDetailAsksForItsCampaignAndPutsTheStatusSecond) {
  struct Case {
    std::string name;
    json row;
    json record;
    Query query;
    Rows expected;
  };
  // The server sends the time as a text of milliseconds, so the seeded record does the same.
  const auto sent = std::to_string(kSentAt);
  // The record's keys turn into labels: ES is the subject, EF the sender address, RT the reply-to
  // and MT the creation time. A status that is the text "null" counts as none, and a row without a
  // campaign type still sends the parameter, empty.
  const std::vector<Case> cases = {
      {"a sent campaign",
       {{"campaign_key", "c1"},
        {"campaigntype", "regular"},
        {"campaign_status", "Sent"},
        {"email_name", "Spring"}},
       {{"ES", "Spring"}, {"EF", "news@kelo.test"}, {"MT", sent}},
       {{"module", "Campaigns"}, {"campaignkey", "c1"}, {"version", "1"}, {"campaigntype", "regular"}},
       {{"Subject", "Spring"},
        {"Status", "Sent"},
        {"Sender Address", "news@kelo.test"},
        {"Campaigns Create Time", "09 Oct 2025 2:23 PM "}}},
      {"a record without rows",
       {{"campaign_key", "c2"}, {"campaign_status", "Draft"}},
       json::object(),
       {{"module", "Campaigns"}, {"campaignkey", "c2"}, {"version", "1"}, {"campaigntype", ""}},
       {{"Status", "Draft"}}},
      {"no status",
       {{"campaign_key", "c3"}, {"campaigntype", "ab"}, {"campaign_status", "null"}},
       {{"ES", "Autumn"}, {"RT", "ravi@kelo.test"}},
       {{"module", "Campaigns"}, {"campaignkey", "c3"}, {"version", "1"}, {"campaigntype", "ab"}},
       {{"Subject", "Autumn"}, {"Reply To", "ravi@kelo.test"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded before the screen is shown, as the request goes out while it appears.
    seed(c.query.at("campaignkey"), c.record);
    const auto before = callouts().size();
    const auto screen = show(detailFor(blastrRow("1", c.row)));
    waitForCallouts(before + 1);
    auto query = callouts().back();
    EXPECT_EQ(query.at("searchType"), "blastr");
    // Just the parameters named by the case are compared, so the request may carry others besides.
    for (const auto& [key, value] : c.query) EXPECT_EQ(query.at(key), value) << key;
    EXPECT_EQ(text(shownRows(*screen->tableView)), text(c.expected));
    EXPECT_FALSE(errorView(*screen->tableView));
    EXPECT_FALSE(screen->activityIndicator->isAnimating());
    EXPECT_FALSE(screen->navigationItem().rightBarButtonItems().empty()) << "the more button";
    navigation->popViewController(false);
    drainMain();
  }
}

// The button shows only for a preview text; it opens "https://" and the text in the in-app browser.
TEST_F(BlastrCalloutsTest, PreviewButtonOpensTheCampaignPageInTheInAppBrowser) {
  const std::string page = std::string(localkelo::LocalKelo::kCampaignPreviewHost) +
                           localkelo::SearchService::kCampaignPreviewPath;
  localkelo::Response preview{200, "<h1>Spring</h1>", "text/html", {}};
  // The browser really loads this page from the local server, which the status check below depends
  // on.
  kelo->searchService().setCampaignPreview("c1", preview);
  // One record serves the three cases, because the preview comes from the row and not from the
  // record.
  seed("c1", {{"ES", "Spring"}});
  struct Case {
    std::string name;
    json row;
    std::optional<std::string> opened;
  };
  const std::vector<Case> cases = {
      {"a preview",
       {{"campaign_key", "c1"}, {"campaign_preview", page + "?key=c1"}},
       "https://" + page + "?key=c1"},
      {"an empty preview", {{"campaign_key", "c1"}, {"campaign_preview", ""}}, std::nullopt},
      {"no preview", {{"campaign_key", "c1"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = callouts().size();
    const auto screen = show(detailFor(blastrRow("1", c.row)));
    waitForCallouts(before + 1);
    // The label object exists either way; being attached to a view is what tells whether the
    // button is shown.
    const bool button = screen->footerLabel->superview() != nullptr;
    EXPECT_EQ(button, c.opened.has_value());
    if (!button) {
      // Called directly, since there is no button to tap. It has to do nothing by itself when the
      // row has no preview text.
      screen->showPreview();
      drainMain();
      EXPECT_FALSE(browser());
    } else {
      EXPECT_EQ(screen->footerLabel->title(), "Preview Campaign");
      EXPECT_EQ(screen->footerLabel->frame().height(), BlastrDetailViewController::kFooterHeight);
      // The button's lower edge meets that of the screen, so it stays put whatever the table above
      // it shows.
      EXPECT_DOUBLE_EQ(screen->footerLabel->frame().maxY(), screen->view()->bounds().height());
      ASSERT_TRUE(testsupport::tapByName(*screen->footerLabel).succeeded());
      drainMain();
      const auto shown = browser();
      ASSERT_TRUE(shown);
      EXPECT_EQ(shown->url().absoluteString(), *c.opened);
      // The address is known as soon as the browser opens, but the page arrives later, hence the
      // wait before its status is read.
      EXPECT_TRUE(pumpUntil([&] { return shown->shownPage().has_value(); }));
      EXPECT_EQ(shown->shownPage()->statusCode, 200);
      // The browser is taken down before the detail is popped, or browser() would find it again in
      // the cases that expect none.
      shown->dismiss(false);
      drainMain();
    }
    navigation->popViewController(false);
    drainMain();
  }
}

// A failed request shows the error view without separators; the retry's rows take its place.
// Without a row model: the error view at once, no request, no more button.
TEST_F(BlastrCalloutsTest, CampaignDetailFailureRetryAndNoRowModel) {
  seed("c9", {{"ES", "Spring"}});
  // Spoils one reply only. The record seeded above stays in place, so the retry is answered with
  // it.
  kelo->searchService().calloutScript().failNext(503);
  const auto screen = show(detailFor(blastrRow("1", {{"campaign_key", "c9"}, {"campaign_status", "Sent"}})));
  waitForCallouts(1);
  const auto failed = errorView(*screen->tableView);
  ASSERT_TRUE(failed);
  EXPECT_EQ(screen->tableView->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_EQ(screen->tableView->numberOfRows(0), 0);
  EXPECT_FALSE(screen->activityIndicator->isAnimating());

  ASSERT_TRUE(testsupport::tapByName(*failed->retryButton).succeeded());
  waitForCallouts(2);
  // The retry has to ask for the same campaign with the same parameters; the two queries are
  // compared whole.
  EXPECT_EQ(callouts()[1], callouts()[0]);
  EXPECT_FALSE(errorView(*screen->tableView)) << "the rows replace the error view";
  EXPECT_EQ(text(shownRows(*screen->tableView)), text({{"Subject", "Spring"}, {"Status", "Sent"}}));
  navigation->popViewController(false);
  drainMain();

  // A screen that was given no row, which has no key to ask with.
  const auto bare = show(std::make_shared<BlastrDetailViewController>());
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(errorView(*bare->tableView));
  EXPECT_TRUE(bare->navigationItem().rightBarButtonItems().empty());
  EXPECT_EQ(bare->title(), "List Information");
  EXPECT_FALSE(bare->activityIndicator->isAnimating());
  // Asking again by hand must not send anything either, so the count stays at the two requests
  // made above.
  bare->searchAndLoadData();
  EXPECT_TRUE(waitUntilIdle());
  EXPECT_EQ(callouts().size(), 2u) << "nothing to ask for";
}

// --- Mailing-list callout ---

struct ListCard {
  std::string contacts, campaigns, unsubscribers, bounces;
  // Compares the four texts member by member, in the order in which they are declared.
  bool operator==(const ListCard&) const = default;
};

// The labels are held weakly by the cell and belong to its view tree, so they are locked to be
// read. The cell has to be alive and filled by then.
ListCard cardOf(searchkit::BlastrListCell& card) {
  const auto text = [](const std::weak_ptr<searchkit::KSTitleLabel>& label) {
    return label.lock()->text().value_or("");
  };
  return {text(card.contactsLabelValue), text(card.CampaignsValueLabel), text(card.SubScriberValueLabel),
          text(card.BounceValueLabel)};
}

std::shared_ptr<BlastrListViewCallout> listFor(std::shared_ptr<BlastrResultViewModal> row) {
  auto screen = std::make_shared<BlastrListViewCallout>();
  screen->blastrResultViewModal = std::move(row);
  return screen;
}

// Each count the record holds fills its value label; the others keep the card's own text.
TEST_F(BlastrCalloutsTest, ListCardShowsTheCountsTheRecordHolds) {
  struct Case {
    std::string name;
    json row;
    json counts;
    std::string listKey;
    ListCard expected;
  };
  // The text the card shows for a missing count, taken from the cell itself so that the test
  // follows a change of it.
  const std::string none = searchkit::BlastrListCell::kNoCount;
  // Active contacts, sent campaigns, unsubscribers and bounces each have a label. The scheduled
  // count of 1 has none, and it is not added to the 14 sent. A count of its own fills its label
  // whether or not the others came.
  const std::vector<Case> cases = {
      {"all four counts",
       {{"listname", "Readers"}, {"listkey", "lk1"}},
       {{"no_of_active", 120},
        {"no_of_bounce", 3},
        {"schedule_count", 1},
        {"sent_count", 14},
        {"no_of_unsub", 5}},
       "lk1",
       {"120", "14", "5", "3"}},
      {"only the bounces",
       {{"listname", "Tips"}, {"listkey", "lk2"}},
       {{"no_of_bounce", 2}},
       "lk2",
       {none, none, none, "2"}},
      {"a list without a key",
       {{"listname", "Nameless"}},
       {{"no_of_active", 7}},
       "",
       {"7", none, none, none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The counts sit one level down, under CS. A list without a key is asked for with an empty
    // one, so its record is seeded under the empty text.
    seed(c.listKey, {{"CS", c.counts}});
    const auto before = callouts().size();
    const auto screen = show(listFor(blastrRow("3", c.row)));
    waitForCallouts(before + 1);
    const auto query = callouts().back();
    EXPECT_EQ(query.at("module"), "Lists");
    EXPECT_EQ(query.at("listKey"), c.listKey);
    // The list request names a list and no subscriber; the subscriber card below does the reverse.
    EXPECT_FALSE(query.contains("emailid"));
    EXPECT_EQ(screen->title(), c.row.at("listname").get<std::string>());

    const auto table = screen->tableView();
    // Reloading and laying out creates the cell, and the drain lets what the fill has queued run
    // before the labels are read.
    table->reloadData();
    table->layoutIfNeeded();
    drainMain();
    ASSERT_EQ(table->numberOfRows(0), 1);
    const auto card = std::dynamic_pointer_cast<searchkit::BlastrListCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(card);
    EXPECT_EQ(cardOf(*card), c.expected);
    EXPECT_EQ(card->SubscriberKeyLabel.lock()->text(), "Unsubscribers");
    EXPECT_EQ(screen->heightForRow(*table, {0, 0}), 200);
    EXPECT_EQ(screen->heightForHeader(*table, 0), 50);
    const auto header = std::dynamic_pointer_cast<searchkit::SalixCalloutHeaderCell>(table->headerView(0));
    ASSERT_TRUE(header);
    // The spaces in front belong to the title and set it off from the edge; the header's image
    // stays hidden.
    EXPECT_EQ(header->salixTitle.lock()->text(), "   List Detail");
    EXPECT_TRUE(header->salixModuleImageView.lock()->isHidden());
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty()) << "no more button";
    navigation->popViewController(false);
    drainMain();
  }
}

// A failure leaves no row and no header behind the error view; the retry's card takes its place.
// Without a row model: the error view at once and no request.
TEST_F(BlastrCalloutsTest, ListFailureRetryAndNoRowModel) {
  seed("lk9", {{"CS", {{"no_of_active", 9}}}});
  // One failure is scripted, so the first request gets it and the retry gets the card's record.
  kelo->searchService().calloutScript().failNext(503);
  const auto screen = show(listFor(blastrRow("3", {{"listname", "Readers"}, {"listkey", "lk9"}})));
  waitForCallouts(1);
  const auto table = screen->tableView();
  const auto failed = errorView(*table);
  ASSERT_TRUE(failed);
  EXPECT_EQ(table->numberOfRows(0), 0);
  // A height of 0 keeps the header away while there is no card, so the error view stands alone.
  EXPECT_EQ(screen->heightForHeader(*table, 0), 0);
  // As the shell prints it: the error view alone, no header above it.
  const auto failedScreen = ui::ScreenRenderer::render(*window);
  // The rendered text covers what the counts and heights cannot: whether the button and the header
  // really come out on the screen.
  EXPECT_NE(failedScreen.find("Button \"Retry\""), std::string::npos) << failedScreen;
  EXPECT_EQ(failedScreen.find("List Detail"), std::string::npos) << failedScreen;

  ASSERT_TRUE(testsupport::tapByName(*failed->retryButton).succeeded());
  waitForCallouts(2);
  EXPECT_EQ(callouts()[1], callouts()[0]);
  EXPECT_FALSE(errorView(*table)) << "the card replaces the error view";
  ASSERT_EQ(table->numberOfRows(0), 1);
  EXPECT_EQ(screen->heightForHeader(*table, 0), 50);
  const auto cardScreen = ui::ScreenRenderer::render(*window);
  EXPECT_NE(cardScreen.find("Label \"   List Detail\""), std::string::npos) << cardScreen;
  const auto card = std::dynamic_pointer_cast<searchkit::BlastrListCell>(table->cellForRow({0, 0}));
  ASSERT_TRUE(card);
  EXPECT_EQ(cardOf(*card).contacts, "9");
  navigation->popViewController(false);
  drainMain();

  // Without a row there is no list name either, so the title is the general one.
  const auto bare = show(std::make_shared<BlastrListViewCallout>());
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(errorView(*bare->tableView()));
  EXPECT_EQ(bare->tableView()->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_EQ(bare->title(), "List Information");
  EXPECT_EQ(callouts().size(), 2u) << "nothing to ask for";
}

// --- Subscriber card ---

using searchkit::BlastrCalloutViewController;

// What the app asked the phone to open after the first `before` requests.
std::vector<std::string> openedSince(std::size_t before) {
  // A number past the end gives an empty result, so a caller may take the count before a tap and
  // find nothing opened afterwards.
  std::vector<std::string> texts;
  const auto& all = ui::Application::shared().openRequests();
  for (auto index = before; index < all.size(); ++index) texts.push_back(all[index].absoluteString());
  return texts;
}

// The campaign's sender and reply-to addresses are mail links, tapped where the screen shows them;
// its subject stays plain text.
TEST_F(BlastrCalloutsTest, CampaignSenderAndReplyToAddressesOpenANewMail) {
  seed("c7", {{"ES", "Spring"}, {"EF", "news@kelo.test"}, {"RT", "reply+spring@kelo.test"}});
  show(detailFor(blastrRow("1", {{"campaign_key", "c7"}, {"campaigntype", "regular"}})));
  waitForCallouts(1);
  // The address goes into the query of a link, so "@" is written %40 and "+" is written %2B; a
  // bare plus could be read as a space there.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"news@kelo.test", {"kelomailto://compose?to=news%40kelo.test"}},
      {"reply+spring@kelo.test", {"kelomailto://compose?to=reply%2Bspring%40kelo.test"}},
      {"Spring", {}},
  };
  for (const auto& [shown, opened] : cases) {
    SCOPED_TRACE(shown);
    const auto before = ui::Application::shared().openRequests().size();
    const auto tapped = driver.tap(ui::ViewQuery::text(shown));
    // The tap has to succeed where a link is expected. On plain text it may fail, and what counts
    // is that nothing was opened.
    if (!opened.empty()) {
      ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
    }
    drainMain();
    EXPECT_EQ(openedSince(before), opened);
  }
}

// The card as the results list opens it: the hand-off first, then the card.
std::shared_ptr<BlastrCalloutViewController> cardFor(std::shared_ptr<BlastrResultViewModal> row) {
  // The card is made by the storyboard and cannot be given its row as an argument, so the row
  // waits in the static member and has to be there before the card is made. A null row gives a
  // card without a subscriber.
  BlastrCalloutViewController::blastrResultViewModal = std::move(row);
  auto card = BlastrCalloutViewController::vcInstanceFromStoryboard();
  EXPECT_TRUE(card);
  card->letterImageName = "M";
  return card;
}

std::vector<std::string> sectionTitles(BlastrCalloutViewController& card) {
  auto& table = *card.empDetailsTableView;
  std::vector<std::string> titles;
  for (int section = 0; section < table.numberOfSections(); ++section) {
    const auto header =
        std::dynamic_pointer_cast<searchkit::SettingsHeaderViewCell>(card.viewForHeader(table, section));
    // "none" marks a section without a header or without a name label, which keeps it apart from
    // an empty title.
    titles.push_back(header && header->headerName() ? header->headerName()->text().value_or("") : "none");
  }
  return titles;
}

// Names the quick-action buttons in the order in which they are shown, which lets a test check the
// presence and the order together.
std::vector<std::string> barButtons(BlastrCalloutViewController& card) {
  std::vector<std::string> names;
  for (const auto& button : card.quickActionView->quickActionStack->arrangedSubviews()) {
    names.push_back(button->accessibilityIdentifier());
  }
  return names;
}

// The sections, titles and rows of the record's fields; the bar mails the row's address and calls
// a mobile number; row values link by their labels.
TEST_F(BlastrCalloutsTest, SubscriberCardShowsItsSectionsAndTheBarsMailAndCallButtons) {
  struct Case {
    std::string name;
    json row;
    json record;
    std::string emailid;
    std::vector<std::string> titles;
    std::vector<Rows> sections;
    std::vector<std::string> buttons;
  };
  // A section appears only when the record has a field for it, and its rows follow the card's
  // order, not the record's: the company name comes before the job title. A mobile number adds the
  // call button, while a plain phone number does not. The mail button is there even for a row
  // without an address.
  const std::vector<Case> cases = {
      {"a mobile, a city and a handle",
       {{"firstname", "Meera"}, {"lastname", "Iyer"}, {"contact_email", "meera@kelo.test"}},
       {{"MO", "+91 98450 12345"}, {"CI", "Pune"}, {"TH", "https://social.kelo.test/meera"}},
       "meera@kelo.test",
       {"   Contact Information", "   Contact Address", "   Social Profile"},
       {{{"Mobile Number", "+91 98450 12345"}},
        {{"City", "Pune"}},
        {{"Twitter Handle", "https://social.kelo.test/meera"}}},
       {"searchsdk-send-mail", "searchsdk-start-call"}},
      {"company fields, a second address and a phone",
       {{"firstname", "Arjun"}, {"contact_email", "arjun@kelo.test"}},
       {{"JT", "Editor"}, {"CN", "Kelo Labs"}, {"PH", "080 4000"}, {"SE", "a2@kelo.test"}},
       "arjun@kelo.test",
       {"   Company Information", "   Contact Information"},
       {{{"Company Name", "Kelo Labs"}, {"Job Title", "Editor"}},
        {{"Secondary Email", "a2@kelo.test"}, {"Phone", "080 4000"}}},
       {"searchsdk-send-mail"}},
      {"no field of a group, no address",
       {{"lastname", "Rao"}},
       {{"CE", "rao@kelo.test"}},
       "",
       {},
       {},
       {"searchsdk-send-mail"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The request is made with the row's address, so the record goes under that address, or under
    // the empty text for the row that has none.
    seed(c.emailid, c.record);
    const auto before = callouts().size();
    const auto row = blastrRow("2", c.row);
    const auto card = show(cardFor(row));
    waitForCallouts(before + 1);
    const auto query = callouts().back();
    EXPECT_EQ(query.at("module"), "Contacts");
    EXPECT_EQ(query.at("emailid"), c.emailid);
    EXPECT_FALSE(query.contains("listKey"));
    EXPECT_EQ(card->empName->text(), row->getTitle());
    EXPECT_EQ(card->designation->text(), row->getSubTitle());
    EXPECT_FALSE(card->activityLoader->isAnimating());
    EXPECT_FALSE(errorView(*card->empDetailsTableView));
    // Asserted and not merely expected, because the loop below indexes the card's sections by the
    // case's.
    ASSERT_EQ(card->blastrDataSource.size(), c.sections.size());
    for (std::size_t section = 0; section < c.sections.size(); ++section) {
      EXPECT_EQ(text(card->blastrDataSource[section]), text(c.sections[section]));
    }
    EXPECT_EQ(sectionTitles(*card), c.titles);
    EXPECT_EQ(barButtons(*card), c.buttons);
    // The mail button mails the row's address.
    const auto asked = ui::Application::shared().openRequests().size();
    // The mail button comes first in the bar in each of the cases above.
    driver.tap(card->quickActionView->quickActionStack->arrangedSubviews().front());
    // The record of this case does hold an address, under CE, but the button looks at the row, so
    // nothing is opened.
    if (c.emailid.empty()) {
      EXPECT_TRUE(openedSince(asked).empty());
    } else {
      EXPECT_EQ(openedSince(asked),
                std::vector<std::string>{
                    "kelomailto://compose?to=" + c.emailid.substr(0, c.emailid.find('@')) + "%40kelo.test"});
    }
    navigation->popViewController(false);
    drainMain();
  }
}

// Dequeued rows are reused: each fill links only its own label, and a plain row takes no touches.
TEST_F(BlastrCalloutsTest, CardRowsLinkByLabelAndAReusedRowRunsOnlyItsOwnAction) {
  seed("meera@kelo.test", {{"MO", "+91 98450 12345"}});
  const auto card =
      show(cardFor(blastrRow("2", {{"firstname", "Meera"}, {"contact_email", "meera@kelo.test"}})));
  waitForCallouts(1);
  auto& table = *card->empDetailsTableView;
  table.reloadData();
  table.layoutIfNeeded();
  // The cell from the first fill is remembered, so that the loop can tell a reused cell from a new
  // one.
  const auto shown = table.cellForRow({0, 0});
  ASSERT_TRUE(std::dynamic_pointer_cast<searchkit::CardViewCell>(shown));
  struct Case {
    DataLabelAndValue row;
    std::vector<std::string> opened;
  };
  // The label decides what a tap does: a mobile number is dialled with its spaces removed, an
  // address opens a new mail, a website is opened as it stands. A city and a group link do
  // nothing. The order puts plain rows after linked ones, where an action left behind would show.
  const std::vector<Case> cases = {
      {{"Mobile Number", "+91 98450 12345"}, {"telprompt:+919845012345"}},
      {{"City", "Pune"}, {}},
      {{"Secondary Email", "a2@kelo.test"}, {"kelomailto://compose?to=a2%40kelo.test"}},
      {{"Website", "https://kelo.test/meera"}, {"https://kelo.test/meera"}},
      // The person card's own links stay plain on a card.
      {{"Tribo Group", "https://tribo.kelo.test/g/1"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row.dataLabel);
    // The rows are put straight into the card's data, so the same cell is filled for each case
    // without asking the server again.
    card->blastrDataSource = {{c.row}};
    table.reloadData();
    table.layoutIfNeeded();
    drainMain();
    const auto cell = std::dynamic_pointer_cast<searchkit::CardViewCell>(table.cellForRow({0, 0}));
    // If the table made a new cell, the checks below would say nothing about leftovers from the
    // fill before.
    ASSERT_EQ(cell, shown) << "the same row, reused";
    const auto value = cell->dataValue.lock();
    EXPECT_EQ(value->text(), c.row.dataValue);
    // Counts the tap recognizers on the value label. More than one would mean that an earlier fill
    // left its own behind, and one tap would then run both actions.
    std::size_t taps = 0;
    for (const auto& recognizer : value->gestureRecognizers()) {
      taps += std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer) ? 1 : 0;
    }
    EXPECT_EQ(taps, c.opened.empty() ? 0u : 1u);
    // Turning touches off makes sure that a plain row does not react even if it was a link before.
    EXPECT_EQ(value->isUserInteractionEnabled(), !c.opened.empty());
    const auto before = ui::Application::shared().openRequests().size();
    driver.tap(value);
    EXPECT_EQ(openedSince(before), c.opened);
  }
}

// Each card keeps the subscriber it was made with: a late reply for the first, after a second
// card took the hand-off, still fills the first with its own rows.
TEST_F(BlastrCalloutsTest, TwoCardsKeepTheirOwnSubscribers) {
  seed("meera@kelo.test", {{"CI", "Pune"}});
  seed("arjun@kelo.test", {{"CO", "India"}});
  // Has to come before the first card is shown, so that the reply held back is the first card's.
  kelo->searchService().calloutScript().holdNext();
  const auto first = show(cardFor(
      blastrRow("2", {{"firstname", "Meera"}, {"lastname", "Iyer"}, {"contact_email", "meera@kelo.test"}})));
  // The second card must not start until the first request has reached the server and been held,
  // or the hold could catch the second card's request instead.
  EXPECT_TRUE(pumpUntil([&] { return kelo->searchService().calloutScript().heldCount() == 1; }));
  const auto second = show(cardFor(
      blastrRow("2", {{"firstname", "Arjun"}, {"lastname", "Menon"}, {"contact_email", "arjun@kelo.test"}})));
  // The second card fills while the first is still waiting, so by the time the held reply is
  // released the static hand-off belongs to the other subscriber.
  EXPECT_TRUE(pumpUntil([&] { return second->blastrDataSource.size() == 1; }));
  EXPECT_TRUE(first->blastrDataSource.empty()) << "its reply is still held";
  EXPECT_TRUE(kelo->searchService().calloutScript().releaseHeld());
  // A card that read the hand-off again on its reply would now look for the wrong subscriber; the
  // names and rows below tell the two apart.
  EXPECT_TRUE(pumpUntil([&] { return first->blastrDataSource.size() == 1; }));
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_EQ(first->empName->text(), "Meera Iyer");
  EXPECT_EQ(second->empName->text(), "Arjun Menon");
  ASSERT_EQ(first->blastrDataSource.size(), 1u);
  ASSERT_EQ(second->blastrDataSource.size(), 1u);
  EXPECT_EQ(text(first->blastrDataSource[0]), text({{"City", "Pune"}}));
  EXPECT_EQ(text(second->blastrDataSource[0]), text({{"Country", "India"}}));
  // Collected as a set, so the check is that both addresses were asked for, whatever the order.
  std::set<std::string> asked;
  for (const auto& query : callouts()) asked.insert(query.at("emailid"));
  EXPECT_EQ(asked, (std::set<std::string>{"meera@kelo.test", "arjun@kelo.test"}));
}

// A failure shows the error view without separators; the retry's sections take its place. A card
// without a subscriber stops its spinner and shows the error view without asking.
TEST_F(BlastrCalloutsTest, SubscriberCardFailureRetryAndNoRowModel) {
  seed("meera@kelo.test", {{"CI", "Pune"}});
  // The first reply fails and the second does not, so the same seeded record serves the retry.
  kelo->searchService().calloutScript().failNext(503);
  const auto card =
      show(cardFor(blastrRow("2", {{"firstname", "Meera"}, {"contact_email", "meera@kelo.test"}})));
  waitForCallouts(1);
  auto& table = *card->empDetailsTableView;
  const auto failed = errorView(table);
  ASSERT_TRUE(failed);
  EXPECT_EQ(table.separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_TRUE(card->blastrDataSource.empty());
  EXPECT_FALSE(card->activityLoader->isAnimating());

  ASSERT_TRUE(testsupport::tapByName(*failed->retryButton).succeeded());
  waitForCallouts(2);
  // Same subscriber and same parameters on the retry, though the static hand-off may have changed
  // by then.
  EXPECT_EQ(callouts()[1], callouts()[0]);
  EXPECT_FALSE(errorView(table)) << "the sections replace the error view";
  EXPECT_EQ(table.numberOfSections(), 1);
  // The record holds a city and no mobile number, so the bar has the mail button and no call
  // button.
  EXPECT_EQ(barButtons(*card), std::vector<std::string>{"searchsdk-send-mail"});
  navigation->popViewController(false);
  drainMain();

  // The null row also clears the hand-off, so the card cannot pick up the subscriber of the one
  // before it.
  const auto bare = show(cardFor(nullptr));
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
  EXPECT_TRUE(errorView(*bare->empDetailsTableView));
  // Asserted first because the next line reads through the pointer.
  ASSERT_TRUE(bare->activityLoader);
  EXPECT_FALSE(bare->activityLoader->isAnimating());
  EXPECT_EQ(callouts().size(), 2u) << "nothing to ask for";
}

}  // namespace
}  // namespace searchkittest
