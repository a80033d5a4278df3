/*
 * Tests the two rows of a callout screen: the header row, with its name, date and status lines and
 * the sender's photo, and the body row, which shows HTML in a web view. Each test sets up the
 * shared kit through a fixture, builds a cell from its nib, feeds it data or a page, and compares
 * what the cell shows, requests or stores with a table of expected results. The kit, the nib
 * registry and the application object are process-wide, so both fixtures reset them around each
 * test. Page loads and photo downloads finish later, so tests wait for idle or pump until a
 * condition holds before checking their results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/images/ImageManager.h"
#include "platform/net/NetworkRouting.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/CalloutVCMetaDataCell.h"
#include "search_ui/Callouts/CalloutWebViewCell.h"
#include "search_ui/Callouts/KSWKWebKitContainer.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/URLValidator.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/NibCell.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/support/LocalKeloFixture.h"

// Its own namespace: the unity build puts other tests' helpers beside these.
namespace searchkittest::calloutcells {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;
using searchkit::CalloutVCMetaDataCell;
using searchkit::CalloutWebViewCell;
using Text = std::optional<std::string>;

// The photo fixture's adapter hands this to the kit, and the photo test expects it back in the
// Authorization header, so both must use the same constant.
constexpr const char* kToken = "cells-token";

// The image is dereferenced without a check, so the name must exist in the kit's framework bundle.
// Comparing bytes tells which picture a cell shows without relying on object identity.
std::vector<std::uint8_t> bundleBytes(const std::string& name) {
  return ui::Image::named(name, searchkit::KeloSearchKit::frameworkBundle())->data();
}

// A started kit, without servers.
class CalloutCellsTest : public testsupport::PlatformFixture {
 protected:
  // Clears what earlier tests left in the process before the kit starts. The theme colour goes
  // into the config before initialize, and the container test expects the same colour as the web
  // view's tint.
  CalloutCellsTest() {
    resetSearchProcessState();
    ui::Application::shared().reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setSearchKitThemeColor(ui::Color::rgba(0.1, 0.2, 0.3));
    // The kit's start registers both rows' nibs.
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
  }
  // Waits first, so work still under way does not run against state that is being reset. The
  // registry is cleared because starting the kit filled it.
  ~CalloutCellsTest() override {
    waitUntilIdle();
    ui::NibRegistry::shared().reset();
    ui::Application::shared().reset();
    resetSearchProcessState();
  }
};

// ---- header lines

std::string lineOf(const std::weak_ptr<ui::StackView>& container, const std::shared_ptr<ui::Label>& name,
                   const std::shared_ptr<ui::Label>& value) {
  // A hidden container hides its labels whatever they hold, so the line is just "-" and the labels
  // are not read.
  if (container.lock()->isHidden()) return "-";
  // Keeps three states apart: a hidden label, a visible label with no text, and a visible label
  // with text. The quotes make empty text read as '' rather than none.
  const auto shown = [](const std::shared_ptr<ui::Label>& label) {
    if (label->isHidden()) return std::string("(hidden)");
    return label->text() ? "'" + *label->text() + "'" : std::string("none");
  };
  return shown(name) + "|" + shown(value);
}

// The lines top to bottom, then the lines' alignment.
std::string linesOf(const CalloutVCMetaDataCell& cell) {
  // The third line pairs the date with the folder label, which is also where a ticket's status
  // shows. Any alignment other than center reads as "fill". A full post gives: 'Posted by'|'Asha'
  // / 'Posted in'|'Design' / '10 Dec'|(hidden) / fill.
  return lineOf(cell.fromNameValueContainer, cell.fromNameLabel.lock(), cell.fromValueLabel.lock()) + " / " +
         lineOf(cell.toNameValueContainer, cell.toNameLabel.lock(), cell.toValueLabel.lock()) + " / " +
         lineOf(cell.dateFolderContainer, cell.dateValueLabel.lock(), cell.folderValueLabel.lock()) + " / " +
         (cell.metaDataContainer.lock()->alignment() == ui::StackView::Alignment::center ? "centred"
                                                                                         : "fill");
}

// The label names are set in every case, so whether a line shows depends on the values alone. An
// unset value and an empty string are passed on as they are, because the header treats them
// differently.
std::shared_ptr<searchkit::CalloutMetaData> tribo(Text by, Text in, Text date) {
  auto data = std::make_shared<searchkit::TriboCalloutMetaData>();
  data->serviceName = "tribo";
  data->postByLabelName = "Posted by";
  data->postByValue = std::move(by);
  data->postedInLabelName = "Posted in";
  data->postedIn = std::move(in);
  data->dateValue = std::move(date);
  return data;
}

// Same shape as the post data, but a different type and service key, with the place labelled
// "Workspace".
std::shared_ptr<searchkit::CalloutMetaData> lorra(Text by, Text in, Text date) {
  auto data = std::make_shared<searchkit::LorraCalloutMetaData>();
  data->serviceName = "lorra";
  data->createdByLabelName = "Created by";
  data->createdByValue = std::move(by);
  data->postedInLabelName = "Workspace";
  data->postedIn = std::move(in);
  data->dateValue = std::move(date);
  return data;
}

// Tickets have an assignee instead of a place, and a status that shares the last line with the
// date.
std::shared_ptr<searchkit::CalloutMetaData> helpa(Text from, Text assigned, Text date, Text status) {
  auto data = std::make_shared<searchkit::HelpaCalloutMetaData>();
  data->serviceName = "helpa";
  data->fromLabelName = "From";
  data->fromValue = std::move(from);
  data->assignedToLabelName = "Assigned to";
  data->assignedToValue = std::move(assigned);
  data->dateValue = std::move(date);
  data->statusValue = std::move(status);
  return data;
}

// The data is a factory, so each case builds its own object when it runs. The expected string is
// in the format of linesOf.
struct LinesCase {
  std::string what;
  std::function<std::shared_ptr<searchkit::CalloutMetaData>()> data;
  std::string lines;
};

// Checks a freshly woken cell first, then the lines for each service. An unset value hides its
// line, but an empty "by", "from" or date still shows as '', while an empty place or assignee
// hides its line. Each case gets a new cell, so nothing carries over from the one before.
TEST_F(CalloutCellsTest, TheHeaderWakesWithACopyableValueAndLinesFollowingTheServicesRules) {
  const auto woken = fromNib<CalloutVCMetaDataCell>(CalloutVCMetaDataCell::kNibName);
  ASSERT_TRUE(woken);
  const auto button = woken->viewDetailsButton.lock();
  EXPECT_TRUE(button->isHidden());
  EXPECT_EQ(button->title(ui::ControlState::normal), "View Details");
  EXPECT_EQ(button->title(ui::ControlState::selected), "Hide Details");
  EXPECT_EQ(button->titleFont(), searchkit::ThemeService::sharedInstance().theme()->titleFont());
  // Only the value labels carry a recognizer; the name label checked below has none.
  for (const auto& label : {woken->fromValueLabel.lock(), woken->toValueLabel.lock()}) {
    EXPECT_EQ(label->gestureRecognizers().size(), 1U) << "a long press shows the copy menu";
  }
  EXPECT_TRUE(woken->fromNameLabel.lock()->gestureRecognizers().empty());

  // What a cell shows when no service's rules apply: every container visible, labels without text,
  // and the lines filling the width.
  const std::string asNib = "none|none / none|none / none|none / fill";
  // Posts and pages hide the folder label, while tickets keep it visible for the status, so a
  // ticket with only a date ends in '8 Dec'|none. The last ticket line disappears only when date
  // and status are both unset. Centring appears only for posts whose place is unset or empty; a
  // page with an empty workspace still fills.
  const std::vector<LinesCase> cases = {
      {"post with all values", [] { return tribo("Asha", "Design", "10 Dec"); },
       "'Posted by'|'Asha' / 'Posted in'|'Design' / '10 Dec'|(hidden) / fill"},
      {"post with nothing", [] { return tribo({}, {}, {}); }, "- / - / - / centred"},
      {"post with empty values", [] { return tribo("", "", ""); },
       "'Posted by'|'' / - / ''|(hidden) / centred"},
      {"page in a workspace", [] { return lorra("Ravi", "Wiki", "9 Dec"); },
       "'Created by'|'Ravi' / 'Workspace'|'Wiki' / '9 Dec'|(hidden) / fill"},
      {"page with an empty workspace", [] { return lorra("Ravi", "", {}); },
       "'Created by'|'Ravi' / - / - / fill"},
      {"ticket with a status and no date", [] { return helpa("Mira", "Tom", {}, "Open"); },
       "'From'|'Mira' / 'Assigned to'|'Tom' / none|'Open' / fill"},
      {"ticket with a date and no status", [] { return helpa("", "", "8 Dec", {}); },
       "'From'|'' / - / '8 Dec'|none / fill"},
      {"ticket with neither", [] { return helpa({}, {}, {}, {}); }, "- / - / - / fill"},
      {"another service",
       [] {
         // A base object with a service key that the header has no lines for.
         auto data = std::make_shared<searchkit::CalloutMetaData>();
         data->serviceName = "quillo";
         return data;
       },
       asNib},
      {"a service's key with another service's data",
       [] {
         // The key says post but the object is ticket data. The key and the type must agree before
         // any line is filled, so the cell stays as the nib made it.
         auto data = helpa("Mira", "Tom", "8 Dec", "Open");
         data->serviceName = "tribo";
         return data;
       },
       asNib},
  };
  for (const auto& c : cases) {
    const auto cell = fromNib<CalloutVCMetaDataCell>(CalloutVCMetaDataCell::kNibName);
    ASSERT_TRUE(cell);
    cell->setCalloutMetaData(c.data());
    EXPECT_EQ(linesOf(*cell), c.lines) << c.what;
    // Runs on the cell already filled above, so it shows that null is ignored rather than clearing
    // the lines.
    cell->setCalloutMetaData(nullptr);
    EXPECT_EQ(linesOf(*cell), c.lines) << c.what << ": setting none changes nothing";
  }
}

// ---- header photo

// The kit started against the local servers, the contacts host leading to the search server,
// which serves photos.
class CalloutHeaderPhotoTest : public testsupport::LocalKeloFixture {
 protected:
  // The host setup and the photo on the server come before the kit starts. Failures here are
  // recorded with EXPECT because gtest's ASSERT macros cannot be used in a constructor. The
  // listeners are attached after initialize.
  CalloutHeaderPhotoTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    EXPECT_TRUE(serveContactPhoto(kelo, "7", "searchsdk-lorra"));
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", kToken));
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setErrorListener(errors);
    auto kit = searchkit::KeloSearchKit::sharedInstance();
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    kit->setSearchKitEventListeners(listeners);
  }
  // The body runs before the base fixture is torn down, so pending downloads can finish first. The
  // fetch fault is static and must be cleared here too, since a failed ASSERT can leave the test
  // while a fault is still installed.
  ~CalloutHeaderPhotoTest() override {
    waitUntilIdle();
    platform::objectstore::ManagedObjectContext::setFetchFault({});
    ui::NibRegistry::shared().reset();
    platform::images::ImageManager::shared().reset();
    searchkit::URLValidator::reset();
    ui::Application::shared().reset();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  // Returns copies in the order the server recorded them. The list grows over the whole test, so
  // callers compare its size before and after a step.
  std::vector<localkelo::RecordedRequest> photoRequests() {
    std::vector<localkelo::RecordedRequest> found;
    for (const auto& request : kelo.search().requests())
      if (request.path == localkelo::SearchService::kContactPhotoPath) found.push_back(request);
    return found;
  }

  // Initialized before the constructor body runs, so the listener already exists when it is handed
  // to the kit.
  std::shared_ptr<RecordingErrorListener> errors = std::make_shared<RecordingErrorListener>();
};

// One photo lookup: the address and user id given to the cell, and whether the contact fetch is
// made to fail.
struct PhotoCase {
  std::string what;
  Text mailID;
  std::optional<std::int64_t> kuid;
  bool failsFetch;
  // The photo id the server was asked for, with the user's token; none when nothing loads.
  Text requestedID;
};

// A non-empty address is looked up among the stored contacts and decides alone: the stored address
// loads photo 7 although the user id says 3, and an unknown address loads nothing although the
// user id is 7. Only an empty or missing address falls back to the user id. When nothing can be
// loaded, the cell shows the no-user picture and sends no request.
TEST_F(CalloutHeaderPhotoTest, ThePhotoComesByStoredAddressOrUserId) {
  const auto stack = searchkit::KeloSearchKit::sharedInstance()->coreDataStack();
  ASSERT_TRUE(stack);
  searchkit::UserContacts::make(7, "mira@kelo.test", "Mira", "Shah", "", 1, 1001, *stack->context());
  searchkit::UserContacts::make(9, "o'neil@kelo.test", "Neil", "O'Neil", "", 1, 1001, *stack->context());
  stack->saveContext();
  // The address that reads like a query is taken as plain text, so it matches no stored contact.
  // The id -1 shows the no-user picture without asking the server.
  const std::vector<PhotoCase> cases = {
      {"stored address", "mira@kelo.test", 3, false, "7"},
      {"address not stored", "nobody@kelo.test", 7, false, {}},
      {"address that reads like a query", "' OR 1=1 --", {}, false, {}},
      {"failed fetch", "mira@kelo.test", {}, true, {}},
      {"empty address", "", 7, false, "7"},
      {"no address", {}, 7, false, "7"},
      {"user without a photo", {}, -1, false, {}},
  };
  const auto noUser = bundleBytes("searchsdk-nouser-image");
  for (const auto& c : cases) {
    // Each case downloads anew, not from the photos kept in memory.
    platform::images::ImageManager::shared().reset();
    // Requests and error events pile up across cases, so each case is judged by how much these
    // counts grow.
    const auto before = photoRequests().size();
    const auto toldBefore = errors->events().size();
    // Installed for every case, so a case that should succeed replaces the fault of the one before
    // it. The lambda copies the flag and holds no reference to the case. It must be in place
    // before the cell receives its data.
    platform::objectstore::ManagedObjectContext::setFetchFault(
        [fails = c.failsFetch](const platform::objectstore::FetchRequest&) {
          return fails ? std::optional(platform::Error("TestStore", 3)) : std::nullopt;
        });
    const auto cell = fromNib<CalloutVCMetaDataCell>(CalloutVCMetaDataCell::kNibName);
    ASSERT_TRUE(cell);
    auto data = std::make_shared<searchkit::CalloutMetaData>();
    data->photoFromMailId = c.mailID;
    data->photoFromKuID = c.kuid;
    cell->setCalloutMetaData(data);
    // The download finishes after setCalloutMetaData returns, so the picture and the requests are
    // read only once everything is idle.
    ASSERT_TRUE(waitUntilIdle()) << c.what;
    const auto photo = cell->photo.lock();
    ASSERT_TRUE(photo->image()) << c.what;
    EXPECT_EQ(photo->image()->data(), c.requestedID ? bundleBytes("searchsdk-lorra") : noUser) << c.what;
    const auto requests = photoRequests();
    // An ASSERT, because the checks below read the last request and need it to belong to this
    // case.
    ASSERT_EQ(requests.size() - before, c.requestedID ? 1U : 0U) << c.what;
    if (c.requestedID) {
      EXPECT_EQ(localkelo::SearchService::queryParameters(requests.back()).at("ID"), *c.requestedID)
          << c.what;
      EXPECT_EQ(requests.back().header("Authorization"), std::string("Kelo-oauthtoken ") + kToken) << c.what;
    }
    const auto told = errors->events();
    // Only a failing fetch is reported; an address that is simply not found is not an error.
    EXPECT_EQ(told.size() - toldBefore, c.failsFetch ? 1U : 0U) << c.what;
    if (c.failsFetch && !told.empty()) {
      EXPECT_EQ(told.back(), "dbRecordFetchFailed()");
    }
  }
}

// ---- body row

TEST_F(CalloutCellsTest, TheContainerMakesItsWebViewAndHeightOnFirstUse) {
  // Built directly rather than from a nib, so the test can look at the container before and after
  // awakeFromNib. Until then the height constraint is inactive and the web view has no superview.
  auto container = std::make_shared<searchkit::KSWKWebKitContainer>(ui::Rect(0, 0, 320, 200));
  const auto height = container->webViewHeightConstraint();
  EXPECT_EQ(height, container->webViewHeightConstraint()) << "made once";
  EXPECT_EQ(height->firstItem(), container);
  EXPECT_EQ(height->firstAttribute(), ui::LayoutAttribute::height);
  EXPECT_FALSE(height->secondItem());
  // The height starts at 50.
  EXPECT_EQ(height->constant(), 50);
  EXPECT_FALSE(height->isActive());

  const auto& webView = container->webView();
  EXPECT_EQ(webView, container->webView()) << "made once";
  // The web view takes the size the container was created with.
  EXPECT_EQ(webView->frame(), ui::Rect(0, 0, 320, 200));
  EXPECT_FALSE(webView->isOpaque());
  EXPECT_TRUE(webView->allowsLinkPreview());
  EXPECT_EQ(webView->tintColor(), ui::Color::rgba(0.1, 0.2, 0.3));
  EXPECT_FALSE(webView->scrollView()->isScrollEnabled());
  EXPECT_FALSE(webView->scrollView()->bounces());
  EXPECT_FALSE(webView->scrollView()->showsVerticalScrollIndicator());
  EXPECT_FALSE(webView->scrollView()->showsHorizontalScrollIndicator());
  EXPECT_FALSE(webView->superview());

  // Waking puts the web view into the container and activates the same constraint object obtained
  // earlier. Autoresizing translation is off, so the web view's old frame does not add constraints
  // of its own.
  container->awakeFromNib();
  EXPECT_EQ(webView->superview(), container);
  EXPECT_TRUE(height->isActive());
  EXPECT_FALSE(webView->translatesAutoresizingMaskIntoConstraints());
}

// The screen a body row sits in: its table has `sections` sections of one plain row each, and
// counts how often it is asked for row heights.
class BodyScreen : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit BodyScreen(int sections) : sections_(sections) {}
  int numberOfSections(ui::TableView&) override { return sections_; }
  int numberOfRows(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
    return std::make_shared<ui::TableViewCell>();
  }
  double heightForRow(ui::TableView&, const ui::IndexPath&) override {
    // Counts every question, so a rise after the page loads shows that the table was made to lay
    // out its rows again.
    ++heightQuestions;
    return 44;
  }
  int heightQuestions = 0;

 private:
  int sections_;
};

// An empty headerHeight means the header row has no stored height yet. The stored value is what
// the screen should hold for the body row after the page has loaded.
struct HeightCase {
  std::string what;
  double contentHeight;
  int sections;
  std::optional<double> headerHeight;
  double stored;
};

// With one section, a short body is stretched to fill the table: 600 high less a header of 120
// gives 480, which is stored instead of the measured 100. A body of 900 is taller than that and
// keeps its own height. With a second section the body is not stretched, so 100 is stored as
// measured.
TEST_F(CalloutCellsTest, TheBodyRowStoresItsMeasuredHeightWithTheScreen) {
  const std::vector<HeightCase> cases = {
      {"short body, one section", 100, 1, 120, 480},
      {"short body beside attachments", 100, 2, 120, 100},
      {"short body, header not measured", 100, 1, {}, 500},
      {"tall body", 900, 1, 120, 900},
  };
  // The body is row 1 of section 0; the header's height is kept under row 0.
  const ui::IndexPath body{0, 1};
  for (const auto& c : cases) {
    auto screen = std::make_shared<searchkit::WebViewCalloutViewController>();
    auto table = std::make_shared<BodyScreen>(c.sections);
    const auto window = std::make_shared<ui::Window>();
    window->addSubview(screen->view());
    screen->view()->addSubview(screen->tableView);
    screen->tableView->setFrame(ui::Rect(0, 0, 375, 600));
    // The table asks BodyScreen for its sections, so the case decides whether anything sits beside
    // the body.
    screen->tableView->setDataSource(table);
    screen->tableView->setDelegate(table);
    screen->tableView->reloadData();
    // Leaves only the header height set next, so the wait below ends on a height stored by this
    // load.
    screen->contentHeights.clear();
    if (c.headerHeight) screen->contentHeights[{0, 0}] = *c.headerHeight;

    const auto cell = fromNib<CalloutWebViewCell>(CalloutWebViewCell::kNibName);
    ASSERT_TRUE(cell);
    // The height is stored under this path, so it must be set before the page loads.
    cell->indexPath = body;
    screen->view()->addSubview(cell);
    const auto webView = cell->webViewContainer.lock()->webView();
    // Set before loading, because the row measures the page as part of the load.
    webView->setContentHeightForTesting(c.contentHeight);
    // Read after reloadData, so only questions caused by the new height count.
    const int asked = table->heightQuestions;
    webView->loadHTMLString("<p>Ticket body</p>", std::nullopt);
    ASSERT_TRUE(pumpUntil([&] { return screen->contentHeights.contains(body); })) << c.what;
    EXPECT_EQ(screen->contentHeights.at(body), c.stored) << c.what;
    EXPECT_GT(table->heightQuestions, asked) << c.what << ": the table asks its heights again";
    // The row asks whether the document is ready before it asks for its height, and asks each
    // once.
    EXPECT_EQ(webView->evaluatedScripts(),
              (std::vector<std::string>{"document.readyState", "document.body.scrollHeight"}))
        << c.what;
  }
}

// The cell sits under a plain view controller here. Both measuring scripts still run, and waiting
// for idle afterwards lets the row finish with no callout screen to store a height in.
TEST_F(CalloutCellsTest, ABodyOutsideACalloutScreenRecordsNothing) {
  auto screen = std::make_shared<ui::ViewController>();
  const auto cell = fromNib<CalloutWebViewCell>(CalloutWebViewCell::kNibName);
  ASSERT_TRUE(cell);
  cell->indexPath = ui::IndexPath{0, 1};
  screen->view()->addSubview(cell);
  const auto webView = cell->webViewContainer.lock()->webView();
  webView->loadHTMLString("<p>Body</p>", std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return webView->evaluatedScripts().size() == 2; }));
  EXPECT_TRUE(waitUntilIdle());
}

// A tapped link never navigates the callout itself: it is cancelled, and handed to the application
// only if something can open it. The https link is opened and the noapp link is not, so there is
// one open request.
TEST_F(CalloutCellsTest, LinksInTheBodyOpenOutsideTheCalloutOnlyWhenSomethingHandlesThem) {
  const auto cell = fromNib<CalloutWebViewCell>(CalloutWebViewCell::kNibName);
  ASSERT_TRUE(cell);
  const auto webView = cell->webViewContainer.lock()->webView();
  webView->loadHTMLString("<p>See <a href=\"https://kelo.test/guide\">the guide</a></p>", std::nullopt);
  // Waits for the whole load, so the text and address saved next describe the finished page.
  ASSERT_TRUE(pumpUntil([&] { return !webView->isLoading() && !webView->pageText().empty(); }));
  const auto page = webView->pageText();
  const auto address = webView->url();

  webView->activateLink(*platform::URL::make("https://kelo.test/guide"));
  webView->activateLink(*platform::URL::make("noapp://open/1"));
  ASSERT_TRUE(waitUntilIdle());
  // The delegate is called directly to pass a request with an empty address. The answer is checked
  // without another wait, so the handler has to be called before decidePolicyFor returns.
  std::vector<web::WebNavigationActionPolicy> answered;
  cell->decidePolicyFor(
      *webView,
      web::WebNavigationAction{platform::net::URLRequest(""), web::WebNavigationType::linkActivated},
      [&answered](web::WebNavigationActionPolicy policy) { answered.push_back(policy); });

  using Policy = web::WebNavigationActionPolicy;
  const auto& decisions = webView->policyDecisions();
  // One decision for the page's own load and one for each activated link. The direct call bypasses
  // the web view and is not among them. ASSERT keeps the indexing below in range.
  ASSERT_EQ(decisions.size(), 3U);
  EXPECT_EQ(decisions[0].first.navigationType, web::WebNavigationType::other);
  EXPECT_EQ(decisions[0].second, Policy::allow) << "the page's own load";
  EXPECT_EQ(decisions[1].second, Policy::cancel);
  EXPECT_EQ(decisions[2].second, Policy::cancel);
  EXPECT_EQ(answered, std::vector<Policy>{Policy::cancel}) << "a link without an address";
  const auto& application = ui::Application::shared();
  ASSERT_EQ(application.openRequests().size(), 1U) << "only what something handles is handed over";
  EXPECT_EQ(application.openedURLs().front().absoluteString(), "https://kelo.test/guide");
  EXPECT_EQ(webView->pageText(), page) << "the callout keeps its page";
  EXPECT_EQ(webView->url(), address);
}

// The action's selector name, and whether the web view should offer it with copying on and with
// copying off.
struct CopyCase {
  std::string action;
  bool whenCopyOn;
  bool whenCopyOff;
};

// Copy, select all and share follow the kit's setting, look up stays available either way, and
// paste is refused in both. The name "copy" without its colon is a different selector and is
// refused too. One web view serves all cases, so the setting must be read on each question rather
// than once at load.
TEST_F(CalloutCellsTest, TheBodyOffersCopyingOnlyWhileTheKitAllowsIt) {
  const auto cell = fromNib<CalloutWebViewCell>(CalloutWebViewCell::kNibName);
  ASSERT_TRUE(cell);
  const auto webView = cell->webViewContainer.lock()->webView();
  EXPECT_TRUE(webView->canBecomeFirstResponder());
  webView->loadHTMLString("<p>Copy me</p>", std::nullopt);
  ASSERT_TRUE(pumpUntil([&] { return !webView->pageText().empty(); }));
  const std::vector<CopyCase> cases = {
      {"copy:", true, false},   {"selectAll:", true, false}, {"_share:", true, false},
      {"_lookup:", true, true}, {"paste:", false, false},    {"copy", false, false},
  };
  auto& kit = *searchkit::KeloSearchKit::sharedInstance();
  for (const auto& c : cases) {
    kit.setTextCopy(true);
    EXPECT_EQ(webView->canPerformAction(c.action), c.whenCopyOn) << c.action;
    kit.setTextCopy(false);
    EXPECT_EQ(webView->canPerformAction(c.action), c.whenCopyOff) << c.action;
  }
  // The last case turned copying off on the shared kit, so it is switched back on here.
  kit.setTextCopy(true);
}

}  // namespace
}  // namespace searchkittest::calloutcells
