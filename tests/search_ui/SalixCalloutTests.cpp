/*
 * Drives the Salix callout screen end to end. A canned reply is set on a local search server, the
 * screen is pushed on a navigation stack, and the main loop is pumped until rows or an error view
 * arrive; the cells on the table are then read back into a plain struct for comparison. The shared
 * client kit is given a recording API, so a test can compare what was sent with what the server
 * received. The reply has to be set before the screen is opened, because opening it starts the
 * request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/Window.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Callout/LorraCallout.h"
#include "search_client/Model/Search/Results/SalixResult.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"
#include "search_ui/Callouts/SalixCalloutBussinessCardCell.h"
#include "search_ui/Callouts/SalixCalloutHeaderCell.h"
#include "search_ui/Callouts/SalixCalloutViewController.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"
#include "search_ui/Views/KSAlertViewController.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/RecordingCalloutAPI.h"
#include "tests/search_ui/StoredRows.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using json = nlohmann::json;
using searchkit::SalixCalloutViewController;
using FieldPairs = std::multiset<std::pair<std::string, std::string>>;

// Used both in the record a callout is opened with and in the key of the canned reply, so the
// server can match one to the other.
constexpr const char* kSalixRecordID = "5000002";

// What the callout shows: the header's title, the card rows, where the separator is, the detail rows.
struct SalixRows {
  // Empty when the table gives no callout header at all, as for a reply without filled fields.
  // That differs from a header that reads "(No title)".
  std::optional<std::string> title;
  FieldPairs cards;
  // Counted among all rows, so it equals the number of card rows above it: 2 after two cards, 0
  // when there are none.
  std::optional<int> separatorRow;
  FieldPairs details;
  // Cards, separator and details together, for example 2 + 1 + 2 = 5.
  int rows = 0;
};

// Salix records of account 1001 opened against the local search server.
class SalixCalloutTest : public KitStoreFixture {
 protected:
  // The members below have default initializers, which run before this body, so api, window and
  // navigation already exist here. The kit is a shared instance: initializing it again with its
  // own configuration puts this test's recording API in place.
  SalixCalloutTest() {
    auto client = searchclient::KeloSearchClientKit::sharedInstance();
    client->initialize(client->searchClientKitConfig(), searchclient::KSClientBuildType::unspecified, nullptr,
                       nullptr, api);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }
  ~SalixCalloutTest() override {
    // The search results state is static and outlives the fixture, so it is reset here; otherwise
    // rows stored by one test would be found by the next.
    window->setRootViewController(nullptr);
    searchkit::SearchResultsViewModel::reset();
  }

  // A dictionary that is not accepted makes std::get throw std::bad_variant_access, so a bad
  // record ends the test here and not later in the screen. The view model gets no metadata of its
  // own.
  static std::shared_ptr<searchkit::SalixResultViewModel> record(const std::string& module) {
    const auto result =
        std::get<std::shared_ptr<searchclient::SalixResult>>(searchclient::SalixResult::fromDictionary(
            {{"id", kSalixRecordID}, {"mod", module}, {"Last_Name", "Rao"}}));
    return std::make_shared<searchkit::SalixResultViewModel>(result, nullptr);
  }
  // The screen as the results list opens it, shown on the navigation stack.
  std::shared_ptr<SalixCalloutViewController> open(std::shared_ptr<searchkit::SalixResultViewModel> result) {
    auto screen = SalixCalloutViewController::vcInstanceFromStoryboard();
    EXPECT_TRUE(screen);
    // The properties go in before the push, since showing the screen starts the load and the load
    // needs the result. A null result is allowed and leads to the error view.
    screen->salixResult = std::move(result);
    screen->searchResultTableView = results;
    // Row 3 of the results list. A test that depends on the stored row behind the callout has to
    // store at least four rows.
    screen->resultCellIndexPath = ui::IndexPath{0, 3};
    navigation->pushViewController(screen, false);
    drainMain();
    return screen;
  }
  // Until the reply's rows are in, or the error view is.
  void waitForOutcome(SalixCalloutViewController& screen) {
    // Do not use this for a reply whose fields are all empty, which brings neither rows nor an
    // error view, nor for a second load on the same screen, where the old rows or the old error
    // view would end the wait at once.
    EXPECT_TRUE(pumpUntil([&] {
      const auto table = screen.tableView();
      return table->numberOfRows(0) > 0 || errorView(screen);
    }));
    // The condition can hold while other work is still pending; waiting for idle lets later checks
    // see the settled screen, such as the stopped activity indicator.
    waitUntilIdle();
  }
  // The error view is shown as the table's background view. The cast gives null both when there is
  // no background and when it is of another type, so the result doubles as a yes or no.
  static std::shared_ptr<searchkit::SearchResultsErrorMessage> errorView(SalixCalloutViewController& screen) {
    return std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(
        screen.tableView()->backgroundView());
  }
  // Reloads and lays out the table first, so the cells read are built from the current data, then
  // sorts each row into the struct by the type of its cell. A label without text is read as an
  // empty string.
  static SalixRows shown(SalixCalloutViewController& screen) {
    SalixRows seen;
    const auto table = screen.tableView();
    table->reloadData();
    table->layoutIfNeeded();
    seen.rows = table->numberOfRows(0);
    if (const auto header =
            std::dynamic_pointer_cast<searchkit::SalixCalloutHeaderCell>(table->headerView(0))) {
      if (const auto title = header->salixTitle.lock()) seen.title = title->text();
    }
    for (int row = 0; row < seen.rows; ++row) {
      const auto cell = table->cellForRow({0, row});
      if (const auto card = std::dynamic_pointer_cast<searchkit::SalixCalloutBussinessCardCell>(cell)) {
        seen.cards.insert(
            {card->nameLabel.lock()->text().value_or(""), card->valueLabel.lock()->text().value_or("")});
      } else if (std::dynamic_pointer_cast<searchkit::SeparatorLineCell>(cell)) {
        // Fails on a second separator, which would otherwise just overwrite the place of the
        // first.
        EXPECT_FALSE(seen.separatorRow);
        seen.separatorRow = row;
      } else if (const auto detail = std::dynamic_pointer_cast<searchkit::KeyValueTableViewCell>(cell)) {
        seen.details.insert(
            {detail->dataLabel.lock()->text().value_or(""), detail->dataValue.lock()->text().value_or("")});
      } else {
        ADD_FAILURE() << "row " << row << " is no row of the callout";
      }
    }
    return seen;
  }
  // The query of each callout request the server got, in order.
  std::vector<std::map<std::string, std::string>> callouts() {
    // Taken from the server's log, not from the recording API, so it shows the query as it
    // arrived. Requests to other paths are left out.
    std::vector<std::map<std::string, std::string>> queries;
    for (const auto& request : kelo.search().requests()) {
      if (request.path == localkelo::SearchService::kCalloutPath) {
        queries.push_back(localkelo::SearchService::queryParameters(request));
      }
    }
    return queries;
  }
  std::size_t calloutRequests() { return callouts().size(); }

  std::shared_ptr<RecordingCalloutAPI> api = std::make_shared<RecordingCalloutAPI>();
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect(0, 0, 375, 812));
  // The plain root controller stays at the bottom of the stack, so a callout can be popped and the
  // next one pushed.
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
  std::shared_ptr<searchkit::TableViewController> results = resultsTable("salix");
};

// The reply's fields come from a map without order: rows are compared as multisets, the separator
// by place.
TEST_F(SalixCalloutTest, TheReplyShowsTitleCardRowsSeparatorAndDetailRows) {
  struct Case {
    std::string name;
    std::string module;
    json imp;
    json extra;
    SalixRows expected;
  };
  // In the first case the empty Company is dropped, leaving cards in rows 0 and 1, the separator
  // in row 2 and details in rows 3 and 4. The title field still has a row of its own. The
  // separator appears even when one side has no rows: at 0 before two details, or at 2 after two
  // cards. Only a reply with nothing to show has no separator and no header.
  const std::vector<Case> cases = {
      {"a lead titled among the important fields",
       "Leads",
       {{"Full Name", "Asha Rao"}, {"Phone", "+1 555 0101"}, {"Company", ""}},
       {{"Lead Source", "Web"}, {"Annual Revenue", "$ 1,000.00"}},
       {"Asha Rao",
        {{"Full Name", "Asha Rao"}, {"Phone", "+1 555 0101"}},
        2,
        {{"Lead Source", "Web"}, {"Annual Revenue", "$ 1,000.00"}},
        5}},
      {"a deal titled among the other fields, with only those",
       "Deals",
       json::object(),
       {{"Potential Name", "Renewal 2026"}, {"Stage", "Negotiation"}},
       {"Renewal 2026", {}, 0, {{"Potential Name", "Renewal 2026"}, {"Stage", "Negotiation"}}, 3}},
      {"a module without a title field, with only important fields",
       "Pets",
       {{"Pet Name", "Rex"}, {"Full Name", "Not the title"}},
       json::object(),
       {"(No title)", {{"Pet Name", "Rex"}, {"Full Name", "Not the title"}}, 2, {}, 3}},
      {"a reply whose fields are all empty",
       "Leads",
       {{"Full Name", ""}},
       json::object(),
       {std::nullopt, {}, {}, {}, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kelo.searchService().setCalloutReply("salix", {kSalixRecordID, c.module},
                                         calloutReply(200, {{"impFields", c.imp}, {"extraFields", c.extra}}));
    // Taken before opening, so each case can prove that its screen sent exactly one request.
    const auto before = api->sent().size();
    const auto screen = open(record(c.module));
    if (c.expected.rows > 0) {
      waitForOutcome(*screen);
    } else {
      // Nothing visible marks the end here, so the wait is on the server's log. Three cases have
      // run by now, each with one request: before is 3 and the wait ends at the fourth.
      EXPECT_TRUE(pumpUntil([&] { return calloutRequests() > before; }));
      waitUntilIdle();
    }
    const auto seen = shown(*screen);
    EXPECT_EQ(seen.rows, c.expected.rows);
    EXPECT_EQ(seen.title, c.expected.title);
    EXPECT_EQ(seen.cards, c.expected.cards);
    EXPECT_EQ(seen.separatorRow, c.expected.separatorRow);
    EXPECT_EQ(seen.details, c.expected.details);
    // A reply with only empty fields counts as a success: the table stays empty, without an error
    // view.
    EXPECT_FALSE(errorView(*screen));
    ASSERT_TRUE(screen->activityIndicator);
    EXPECT_FALSE(screen->activityIndicator->isAnimating());

    // Stops the case on a mismatch, since the next lines read the last entry of both logs.
    ASSERT_EQ(api->sent().size(), before + 1);
    EXPECT_EQ(api->sent().back()->fields().position, 0);
    const auto query = callouts().back();
    EXPECT_EQ(query.at("searchType"), "salix");
    EXPECT_EQ(query.at("entityId"), kSalixRecordID);
    EXPECT_EQ(query.at("salixMod"), c.module);
    navigation->popViewController(false);
    drainMain();
  }
}

TEST_F(SalixCalloutTest, TheCardAndHeaderRowsComeFromTheirNibs) {
  kelo.searchService().setCalloutReply(
      "salix", {kSalixRecordID, "Leads"},
      calloutReply(200, {{"impFields", {{"Full Name", "Asha Rao"}}}, {"extraFields", {{"City", "Pune"}}}}));
  const auto screen = open(record("Leads"));
  waitForOutcome(*screen);
  const auto table = screen->tableView();
  EXPECT_EQ(table->separatorStyle(), ui::TableViewSeparatorStyle::none);
  // The header has a fixed height, while rows are sized automatically to fit their labels.
  EXPECT_EQ(screen->heightForHeader(*table, 0), 50);
  EXPECT_EQ(screen->heightForRow(*table, {0, 0}), ui::TableView::kAutomaticDimension);

  const auto card =
      std::dynamic_pointer_cast<searchkit::SalixCalloutBussinessCardCell>(table->cellForRow({0, 0}));
  ASSERT_TRUE(card);
  // What is left after taking 34 off the card's width is split one third to the name and the rest
  // to the value. A card 375 wide gives w = 341, so about 113.67 and 227.33.
  const double w = card->frame().width() - 34;
  EXPECT_DOUBLE_EQ(card->nameLableWidth.lock()->constant(), w * 0.3333333333333333);
  EXPECT_DOUBLE_EQ(card->valueLableWidthConstraint.lock()->constant(), w - w * 0.3333333333333333);
  // The constraint constants alone would not show that layout has applied them, so the resulting
  // frames are compared too.
  EXPECT_DOUBLE_EQ(card->nameLabel.lock()->frame().width(), w * 0.3333333333333333);
  EXPECT_DOUBLE_EQ(card->valueLabel.lock()->frame().width(), w - w * 0.3333333333333333);
  EXPECT_EQ(card->nameLabel.lock()->numberOfLines(), 3);
  EXPECT_EQ(card->valueLabel.lock()->numberOfLines(), 3);
  EXPECT_EQ(card->selectionStyle(), ui::TableViewCellSelectionStyle::none);

  const auto header = std::dynamic_pointer_cast<searchkit::SalixCalloutHeaderCell>(table->headerView(0));
  ASSERT_TRUE(header);
  EXPECT_TRUE(header->separatorLine.lock()->isHidden());
  // Dynamic colours compare by identity: compare what they show.
  ASSERT_TRUE(header->contentView()->backgroundColor());
  EXPECT_EQ(header->contentView()->backgroundColor()->components(),
            searchkit::ColorConstants::CalloutVC::HeaderView::BackgroundColor().components());
  const auto icon = header->salixModuleImageView.lock();
  // Stops here if there is no subview, because back() on an empty list is undefined.
  ASSERT_FALSE(icon->subviews().empty()) << "the module's round icon";
  EXPECT_EQ(icon->subviews().back()->frame().size, icon->frame().size);
}

// A failure shows the error view; its retry asks again and shows the record. A reply that brings
// no Salix record fails the same way, and without a result nothing can be asked for.
TEST_F(SalixCalloutTest, FailuresShowTheErrorViewAndItsRetryLoadsAgain) {
  kelo.searchService().setCalloutReply(
      "salix", {kSalixRecordID, "Leads"},
      calloutReply(200, {{"impFields", {{"Full Name", "Asha Rao"}}}, {"extraFields", json::object()}}));
  // This reply serves the first request only; the one set above stays in place and answers the
  // retry.
  kelo.searchService().setNextCalloutReply(calloutReply(503));
  const auto screen = open(record("Leads"));
  waitForOutcome(*screen);
  auto error = errorView(*screen);
  ASSERT_TRUE(error);
  EXPECT_EQ(screen->tableView()->numberOfRows(0), 0);
  EXPECT_EQ(error->errorMessageSubject->text(), "Unable to process request. Please try again later.");

  ASSERT_TRUE(testsupport::tapByName(*error->retryButton).succeeded());
  // Waits for rows only. The error view is still up when the retry is tapped, so waitForOutcome
  // could return before the new reply is in.
  EXPECT_TRUE(pumpUntil([&] { return screen->tableView()->numberOfRows(0) > 0; }));
  waitUntilIdle();
  EXPECT_EQ(shown(*screen).cards, (FieldPairs{{"Full Name", "Asha Rao"}}));
  EXPECT_FALSE(errorView(*screen));
  // One request that failed and one from the retry.
  EXPECT_EQ(calloutRequests(), 2u);

  // A reply of another service's record.
  api->substitute = std::make_shared<searchclient::CalloutResponse>(
      std::make_unique<searchclient::LorraCallout>(json::object()));
  screen->searchAndLoadData();
  // Waits for the error view only, because the rows of the earlier load are still on the table
  // when this one starts.
  EXPECT_TRUE(pumpUntil([&] { return errorView(*screen) != nullptr; }));
  waitUntilIdle();
  EXPECT_EQ(screen->tableView()->numberOfRows(0), 0);
  EXPECT_EQ(screen->titleNameValue, "Asha Rao") << "kept until a reply replaces it";

  // Without a result: the error view at once, and again on retry, with nothing sent.
  const auto sent = api->sent().size();
  // The count above is taken before this opening, so the comparison at the end covers both the
  // opening and the retry.
  const auto bare = open(nullptr);
  waitUntilIdle();
  error = errorView(*bare);
  ASSERT_TRUE(error);
  // Removed so that an error view found later can only have come from the retry.
  bare->tableView()->setBackgroundView(nullptr);
  // Taken off the table, the error view is out of a finger's reach: its retry is pressed to show
  // that it brings the view back.
  error->retryButton->sendActions(ui::ControlEvent::touchUpInside);
  waitUntilIdle();
  EXPECT_TRUE(errorView(*bare));
  EXPECT_EQ(api->sent().size(), sent);
}

TEST_F(SalixCalloutTest, TheMoreButtonShowsTheRowsActionsReversed) {
  // The stored lead at the callout's place, with its e-mail: open, then mail.
  const json lead{{"id", "31"}, {"mod", "Leads"}, {"Company", "Acme"}, {"Email", "a@x.test"}};
  // Four equal rows, so that index 3, where open() places the callout, holds a lead. The record
  // the callout is opened with has no e-mail, so the mail action can only come from the stored
  // row.
  storeRows("salix", {lead, lead, lead, lead},
            {{"module_name", "Leads"},
             {"modules_metadata",
              {{"Leads",
                {{"mand_col", "Company"},
                 {"search_data_type_columns", {{"Company", "text"}, {"Email", "email"}}}}}}}});
  kelo.searchService().setCalloutReply("salix", {kSalixRecordID, "Leads"},
                                       calloutReply(200, {{"impFields", {{"A", "1"}}}}));
  const auto screen = open(record("Leads"));
  waitForOutcome(*screen);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(screen->navigationItem().leftItemsSupplementBackButton());
  const auto& items = screen->navigationItem().rightBarButtonItems();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_TRUE(testsupport::tapByName(*items[0]).succeeded());
  drainMain();
  // The sheet is presented on the window's root controller, not on the callout itself.
  const auto sheet = std::dynamic_pointer_cast<searchkit::KSAlertViewController>(
      window->rootViewController()->presentedViewController());
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->popoverBarButtonItem(), items[0]);
  std::vector<std::string> titles;
  for (const auto& action : sheet->actions()) {
    // The cancel action is left out, as only the order of the others matters here.
    if (action->style() != ui::AlertActionStyle::cancel) titles.push_back(action->title().value_or(""));
  }
  // The row's order is open, then mail; the sheet turns it round, so mail comes first.
  EXPECT_EQ(titles,
            (std::vector<std::string>{
                "Send an email", "Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("salix")}));
  // Closed so that nothing is still presented when the fixture takes the root controller off the
  // window.
  sheet->dismiss(false);
}

}  // namespace
}  // namespace searchkittest
