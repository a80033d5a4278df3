/*
 * Exercises the message view that stands behind a results table or callout when a search fails or
 * finds nothing. Some tests build the view directly with a host and tap its button; others go
 * through TableViewHelper, which picks the message and installs it as the table's background. That
 * installation happens on a later main-queue turn, so those tests drain the queue before they
 * look. Stored results and selected portals are static state shared by the whole process, which
 * the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "search_ui/Callouts/BlastrCalloutViewController.h"
#include "search_ui/Callouts/BlastrDetailViewController.h"
#include "search_ui/Callouts/BlastrListViewCallout.h"
#include "search_ui/Callouts/HelpPagesCalloutVC.h"
#include "search_ui/Callouts/SalixCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Models/ViewModel/HelpaResultsViewModel.h"
#include "search_ui/SearchResults/EndOfResultsTableViewCell.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/TableViewHelper.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::SearchResultErrorType;
using searchkit::SearchResultsErrorMessage;
using searchkit::SearchResultsViewModel;
using searchkit::TableViewHelper;
using IndexPath = ui::IndexPath;

// A results table that records the searches it is asked for.
class RecordingTable : public searchkit::TableViewController {
 public:
  // Both parts of the braced argument get the service name, so the table stands for that service
  // whichever part is read.
  explicit RecordingTable(const std::string& service)
      : TableViewController(ui::TableViewStyle::grouped, {service, service}) {}
  // Folds one call into one string: the text "budget" with refresh set and no list becomes "budget
  // refresh". The base method is not called, so no search starts.
  void searchAndGetData(const std::string& text, bool refresh, const std::optional<std::string>& list) override {
    searches.push_back(text + (refresh ? " refresh" : "") + (list ? " " + *list : ""));
  }
  std::vector<std::string> searches;
};

// The callouts' retries, counted.
class WebCallout : public searchkit::WebViewCalloutViewController {
 public:
  void retryForCalloutRequest() override { ++retries; }
  int retries = 0;
};
class HelpCallout : public searchkit::HelpPagesCalloutVC {
 public:
  void retryForCalloutRequest() override { ++retries; }
  int retries = 0;
};
// Counts reloads for the callouts whose retry ends in searchAndLoadData. The override makes this
// compile only for a Callout that declares that method virtual.
template <class Callout>
class Reloading : public Callout {
 public:
  void searchAndLoadData() override { ++retries; }
  int retries = 0;
};

class ErrorViewsTest : public SearchKitFixture {
 protected:
  // The view model keeps its data in statics, so it is cleared before and after: a test neither
  // inherits stored sections or a selected portal nor leaves its own behind.
  ErrorViewsTest() { SearchResultsViewModel::reset(); }
  ~ErrorViewsTest() override { SearchResultsViewModel::reset(); }

  // Returns null both when there is no background view and when the background is some other kind
  // of view. Tests that must tell these apart read backgroundView themselves.
  static std::shared_ptr<SearchResultsErrorMessage> shownBehind(const std::shared_ptr<ui::TableView>& table) {
    return std::dynamic_pointer_cast<SearchResultsErrorMessage>(table->backgroundView());
  }
  // Stores a section for one portal of a service. With rows at 0 the entry exists but is empty,
  // which is a different case from having no entry at all.
  static void store(const std::string& service, IndexPath portal, std::size_t rows) {
    auto section = std::make_shared<searchkit::HelpaResultsViewModel>(
        "query", searchkit::ServiceResultViewModel::Rows(rows), false, nullptr);
    SearchResultsViewModel::serviceMultiPortalSections[service][portal] =
        std::make_shared<searchkit::MultiPortalResultViewModel>(portal, section);
  }
  // Three help-desk portals: the service counts as multi-portal.
  static void threeHelpaPortals() {
    SearchResultsViewModel::PortalMap portals;
    // Two of the paths share their first number and two share their second, so a lookup that
    // compared just one half would mix portals up.
    for (const IndexPath at : {IndexPath{0, 0}, IndexPath{0, 1}, IndexPath{1, 0}}) {
      portals[at] = std::make_shared<searchkit::Portal>("Desk", "1", at, "helpa");
    }
    SearchResultsViewModel::setServiceToPortalsValues({{"helpa", portals}});
  }
};

TEST_F(ErrorViewsTest, EachKindShowsItsImageTextAndRetry) {
  const struct {
    SearchResultErrorType type;
    // Compared in full, so the space in front of the no-internet text counts.
    const char* text;
    // For an ordinary tab such as staffa, noResults is the one kind here that hides the button;
    // the rereverov tab differs, as tested below.
    bool retryHidden;
  } cases[] = {
      {SearchResultErrorType::noResults, "No results found", true},
      {SearchResultErrorType::noInterNet, " No internet connection", false},
      {SearchResultErrorType::unKnown, "Unable to process request. Please try again later.", false},
  };
  auto table = std::make_shared<RecordingTable>("staffa");
  for (const auto& c : cases) {
    const auto view = SearchResultsErrorMessage::make({0, 0, 320, 480}, c.type, {.resultTableViewController = table});
    EXPECT_EQ(view->errorMessageSubject->text(), c.text);
    EXPECT_EQ(view->retryButton->isHidden(), c.retryHidden) << c.text;
    EXPECT_EQ(view->retryButton->title(), "Retry");
    // 128.0 forces floating-point division, giving about 0.502. The integer form 128 / 255 would
    // be 0, and the expected grey would turn black.
    EXPECT_EQ(view->errorMessageSubject->textColor(), ui::Color::rgba(128.0 / 255, 128.0 / 255, 128.0 / 255, 1));
  }
}

// A table sizes its background view: the picture, the text and the button follow, one under the
// other, and a touch on the button's middle reaches the button, also on a narrow screen with the
// feedback form's long title.
TEST_F(ErrorViewsTest, ThePartsFollowTheSizeTheTableGivesAndRetryTakesTouches) {
  auto table = std::make_shared<RecordingTable>("staffa");
  const struct {
    ui::Rect frame;
    SearchResultsErrorMessage::Hosts hosts;
  } cases[] = {
      {{0, 0, 375, 600}, {.resultTableViewController = table}},
      {{0, 0, 200, 300}, {.intranetVC = table}},
  };
  for (const auto& c : cases) {
    // Made with an empty rectangle and sized only afterwards, as happens to a background view. The
    // parts therefore cannot depend on the size given at creation.
    const auto view = SearchResultsErrorMessage::make({}, SearchResultErrorType::noResults, c.hosts);
    // noResults hides the button for the ordinary table, and a hidden button takes no touches, so
    // it is shown by hand for both cases.
    view->retryButton->setHidden(false);
    view->setFrame(c.frame);
    // Layout has to run before the frames are read, or they would still reflect the empty starting
    // size.
    view->layoutIfNeeded();
    const auto image = view->errorMessageView->frame();
    const auto text = view->errorMessageSubject->frame();
    const auto retry = view->retryButton->frame();
    for (const auto& part : {image, text, retry}) {
      EXPECT_GT(part.width(), 0);
      EXPECT_GE(part.minX(), 0);
      EXPECT_LE(part.maxX(), c.frame.width());
    }
    EXPECT_LE(image.maxY(), text.minY());
    EXPECT_LE(text.maxY(), retry.minY());
    EXPECT_LE(retry.maxY(), c.frame.height());
    EXPECT_EQ(view->hitTest({retry.midX(), retry.midY()}), view->retryButton) << c.frame.width();
  }
}

TEST_F(ErrorViewsTest, TheRereverovTabOffersTheFeedbackFormInsteadOfNothing) {
  auto table = std::make_shared<RecordingTable>("rereverov");
  const auto view = SearchResultsErrorMessage::make({0, 0, 320, 480}, SearchResultErrorType::noResults,
                                                    {.intranetVC = table});
  EXPECT_FALSE(view->retryButton->isHidden());
  EXPECT_EQ(view->retryButton->title(), "Can't find what you are looking for? Help us add it into Rostr");
  // Puts the view in a window, which the tap needs to find the button and the browser needs for a
  // root controller to be presented from.
  const testsupport::ShownView shown(view);
  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title(*view->retryButton->title())).succeeded());
  drainMain();
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::web::BrowserViewController>(
      shown.window->rootViewController()->presentedViewController()));
  // The button opens the form instead of retrying, so the table must not have been asked to
  // search.
  EXPECT_TRUE(table->searches.empty());
}

TEST_F(ErrorViewsTest, RetryGoesToTheScreenThatShowsTheView) {
  auto web = std::make_shared<WebCallout>();
  auto help = std::make_shared<HelpCallout>();
  auto salix = std::make_shared<Reloading<searchkit::SalixCalloutViewController>>();
  auto list = std::make_shared<Reloading<searchkit::BlastrListViewCallout>>();
  auto detail = std::make_shared<Reloading<searchkit::BlastrDetailViewController>>();
  auto card = std::make_shared<Reloading<searchkit::BlastrCalloutViewController>>();
  // Each case fills one host slot and leaves the others empty. The counters are reached through
  // pointers because the callouts share no base that declares retries, and the pointers read the
  // value after the tap.
  const std::vector<std::pair<SearchResultsErrorMessage::Hosts, const int*>> cases = {
      {{.detailedCalloutViewController = web}, &web->retries},
      {{.salixCalloutViewController = salix}, &salix->retries},
      {{.helpPageCalloutVC = help}, &help->retries},
      {{.blastrCalloutVc = list}, &list->retries},
      {{.blastrDetailVC = detail}, &detail->retries},
      {{.blastrSubscriberCalloutVC = card}, &card->retries},
  };
  for (const auto& [hosts, retries] : cases) {
    const auto view = SearchResultsErrorMessage::make({0, 0, 320, 480}, SearchResultErrorType::unKnown, hosts);
    // Lives for one pass of the loop, so it is gone before the next case shows another button with
    // the same title.
    const testsupport::ShownView shown(view);
    ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("Retry")).succeeded());
    EXPECT_EQ(*retries, 1);
  }
  // Catches a stray call to a screen that was already checked. If the salix tap also reached the
  // web callout, web would end at 2 and the sum at 7, though each check in the loop had passed.
  EXPECT_EQ(web->retries + help->retries + salix->retries + list->retries + detail->retries + card->retries, 6)
      << "each retry reached only its own screen";
}

TEST_F(ErrorViewsTest, ATableRetriesItsSearchOnlyInsideTheResultsScreen) {
  // The retried query comes from this static and not from the table; it returns below as the
  // "budget" in the recorded search.
  SearchResultsViewModel::ResultVC::searchText = "budget";
  auto table = std::make_shared<RecordingTable>("quillos");
  const auto view = SearchResultsErrorMessage::make({0, 0, 320, 480}, SearchResultErrorType::unKnown,
                                                    {.resultTableViewController = table});
  const testsupport::ShownView shown(view);
  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Retry")).succeeded());
  EXPECT_TRUE(table->searches.empty()) << "not inside the results screen";

  auto screen = std::make_shared<searchkit::SearchResultsViewController>();
  auto holder = std::make_shared<ui::View>();
  screen->view()->addSubview(holder);
  // The table view now sits two levels down, under holder and then the screen's view, so finding
  // the results screen takes more than a look at the direct parent. The message view and its
  // window stay the same between the taps; what changes is where the table is.
  holder->addSubview(table->tableView());
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Retry")).succeeded());
  EXPECT_EQ(table->searches, (std::vector<std::string>{"budget refresh"}));
}

TEST_F(ErrorViewsTest, TheViewDoesNotKeepItsHostAlive) {
  auto table = std::make_shared<RecordingTable>("quillos");
  // Watches the table without owning it, so the reset below drops the last reference held by the
  // test.
  std::weak_ptr<RecordingTable> gone = table;
  TableViewHelper::SearchResultError(std::static_pointer_cast<searchkit::TableViewController>(table),
                                     SearchResultErrorType::unKnown);
  // Besides installing the view, draining finishes the queued work, which might otherwise hold the
  // table by itself.
  drainMain();
  ASSERT_TRUE(shownBehind(table->tableView()));
  // The table owns its table view, and that holds the message as background. A strong pointer from
  // the message back to the table would close a ring, and the table would outlive this reset.
  table.reset();
  EXPECT_TRUE(gone.expired());
}

TEST_F(ErrorViewsTest, AfterASearchTheTableShowsNoResultsOnlyWhenItHasNothing) {
  struct Case {
    const char* name;
    std::string service;
    // Fills the static view model for the case; it runs after the reset, so it starts from
    // nothing.
    std::function<void()> state;
    // none: the background is removed
    std::optional<bool> retryShown;
    // True where the background has to be gone before the main queue runs. In the other cases the
    // old background is still there at that point, even if it is removed afterwards.
    bool removedAtOnce = false;
  };
  // "all" looks across services, while a named service looks at its selected portal, or at all its
  // portals if none is selected. In the second case the bare index expression creates an empty
  // portal map for quillos, which shows that a key without sections does not count as a result.
  const std::vector<Case> cases = {
      {"all, nothing stored", "all", [] {}, false},
      {"all, only empty portal maps", "all", [] { SearchResultsViewModel::serviceMultiPortalSections["quillos"]; },
       false},
      {"all, one service held", "all", [] { store("quillos", {0, 0}, 2); }, std::nullopt},
      {"one portal with rows", "helpa",
       [] {
         threeHelpaPortals();
         SearchResultsViewModel::serviceToSelectedPortalIndex["helpa"] = {0, 1};
         store("helpa", {0, 1}, 3);
       },
       std::nullopt, true},
      {"one portal stored empty", "helpa",
       [] {
         threeHelpaPortals();
         SearchResultsViewModel::serviceToSelectedPortalIndex["helpa"] = {0, 1};
         // The selected portal has an entry, but its 0 rows count as nothing found.
         store("helpa", {0, 1}, 0);
       },
       false},
      {"one portal not stored", "helpa",
       [] {
         threeHelpaPortals();
         // The selection is {1, 0} while the three rows lie under {0, 1}. Rows of another portal
         // do not help the selected one, so the message appears.
         SearchResultsViewModel::serviceToSelectedPortalIndex["helpa"] = {1, 0};
         store("helpa", {0, 1}, 3);
       },
       false},
      {"all portals, one held", "helpa",
       [] {
         threeHelpaPortals();
         // No portal is selected here, so one row in one of the three portals is enough to do
         // without the message.
         store("helpa", {1, 0}, 1);
       },
       std::nullopt},
      {"service without results", "staffa", [] {}, false},
      {"intranet without results", "rereverov", [] {}, true},
  };
  for (const auto& c : cases) {
    SearchResultsViewModel::reset();
    c.state();
    auto table = std::make_shared<RecordingTable>(c.service);
    // An existing background makes removal visible: without it, a null background would prove
    // nothing.
    table->tableView()->setBackgroundView(std::make_shared<ui::View>());
    // Results tables start without separators; these are the ones a message takes away.
    table->tableView()->setSeparatorStyle(ui::TableViewSeparatorStyle::singleLine);
    TableViewHelper::updateTableViewBGStatusAfterSearch(table);
    EXPECT_EQ(table->tableView()->backgroundView() == nullptr, c.removedAtOnce) << c.name;
    // The two sides must agree: separators are gone exactly when a message is expected. For "all,
    // one service held" both are false, and the single lines stay.
    EXPECT_EQ(table->tableView()->separatorStyle() == ui::TableViewSeparatorStyle::none, c.retryShown.has_value())
        << c.name << ": separators go at once with the message";
    drainMain();
    const auto shown = shownBehind(table->tableView());
    if (!c.retryShown) {
      EXPECT_FALSE(table->tableView()->backgroundView()) << c.name;
      continue;
    }
    ASSERT_TRUE(shown) << c.name;
    EXPECT_EQ(shown->errorMessageSubject->text(), "No results found") << c.name;
    EXPECT_EQ(!shown->retryButton->isHidden(), *c.retryShown) << c.name;
  }
}

// The empty indicator info names no service, so there is nothing to look up and no message is
// chosen. The queue is drained first because a message would not be visible until then.
TEST_F(ErrorViewsTest, ATableWithoutServiceIsLeftAlone) {
  auto table = std::make_shared<searchkit::TableViewController>(ui::TableViewStyle::grouped, searchkit::IndicatorInfo{});
  TableViewHelper::updateTableViewBGStatusAfterSearch(table);
  drainMain();
  EXPECT_FALSE(table->tableView()->backgroundView());
}

TEST_F(ErrorViewsTest, CalloutsShowTheMessageOnTheirOwnTable) {
  auto salix = std::make_shared<searchkit::SalixCalloutViewController>();
  auto card = std::make_shared<searchkit::BlastrCalloutViewController>();
  TableViewHelper::SearchResultError(salix, SearchResultErrorType::noInterNet);
  TableViewHelper::SearchResultError(card, SearchResultErrorType::unKnown);
  EXPECT_FALSE(salix->tableView()->backgroundView()) << "one main-queue turn later";
  drainMain();
  ASSERT_TRUE(shownBehind(salix->tableView()));
  EXPECT_EQ(salix->tableView()->separatorStyle(), ui::TableViewSeparatorStyle::none);
  ASSERT_TRUE(shownBehind(card->empDetailsTableView));
  // Unlike the salix table, the card's table keeps its separators when the message is shown.
  EXPECT_EQ(card->empDetailsTableView->separatorStyle(), ui::TableViewSeparatorStyle::singleLine);

  TableViewHelper::clearBackGroundView(salix->tableView());
  drainMain();
  // Clearing puts a plain white view in place of the message and does not leave null, so a null
  // check alone would not show that the message is gone.
  const auto plain = salix->tableView()->backgroundView();
  ASSERT_TRUE(plain);
  EXPECT_FALSE(shownBehind(salix->tableView()));
  EXPECT_EQ(plain->backgroundColor(), ui::Color::white());
}

TEST_F(ErrorViewsTest, TheEndOfResultsRowFramesItsTextWithRules) {
  searchkit::EndOfResultsTableViewCell cell;
  // Called by hand because the cell is built directly here and no nib loads it; the text and inset
  // checked below are read after this setup.
  cell.awakeFromNib();
  EXPECT_EQ(cell.endOfResultLabel->text(), "------ End of Search Results ------");
  // An inset of 1000 is wider than the views in these tests, 375 at most, so it leaves no room for
  // a separator line across the row.
  EXPECT_EQ(cell.separatorInset(), (ui::EdgeInsets{0, 1000, 0, 0}));
}

}  // namespace
}  // namespace searchkittest
