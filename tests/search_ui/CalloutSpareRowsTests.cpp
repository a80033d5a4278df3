/*
 * Tests the table rows that callouts register beside the ones they show, along with the action
 * row, the staff card and the document preview. A row is loaded from its nib, given its data
 * through fields or static lists, and then driven by page loads or taps. The results are read from
 * labels, constraints, the navigation stack, or the URLs that the application object records.
 * Static lists and the expanded flag belong to the row class and not to one row, so tests set them
 * before using a row and the fixture clears them at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/Window.h"
#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/AttachmentData.h"
#include "search_ui/Callouts/AttachmentsTableViewCell.h"
#include "search_ui/Callouts/KSDocumentInterationController.h"
#include "search_ui/Callouts/NewCalloutWebView.h"
#include "search_ui/Callouts/QuilloCalloutMetaDataTableViewCell.h"
#include "search_ui/Callouts/StaffaCalloutCellWithAction.h"
#include "search_ui/Callouts/StaffaCalloutData.h"
#include "search_ui/Callouts/TriboCommentCell.h"
#include "search_ui/Callouts/TriboCommentsTableViewCell.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/KeloSearchKit.h"
#include "tests/search_ui/NibCell.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ShownView.h"

// Its own namespace: the unity build puts other tests' helpers beside these.
namespace searchkittest::calloutspares {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;
using searchkit::AttachmentsTableViewCell;
using searchkit::NewCalloutWebView;
using searchkit::QuilloCalloutMetaDataTableViewCell;
using searchkit::StaffaCalloutCellWithAction;
using searchkit::TriboCommentsTableViewCell;

// The rows the callouts register beside the ones they show, from the started kit's nibs; the
// rows' shared lists and state are left empty again.
class CalloutSpareRowsTest : public SearchKitFixture {
 protected:
  CalloutSpareRowsTest() { startKit(searchkit::SearchKitBuildType::unspecified); }
  // Waiting comes first, so that work still queued by a test runs before the shared state is
  // emptied and cannot touch it afterwards. The application's recorded URLs and installed schemes
  // are process-wide too, hence the reset.
  ~CalloutSpareRowsTest() override {
    waitUntilIdle();
    AttachmentsTableViewCell::attachedFiles.clear();
    TriboCommentsTableViewCell::commentsData.clear();
    QuilloCalloutMetaDataTableViewCell::expandedStatus = false;
    ui::Application::shared().reset();
  }
};

// A callout table of one row per section.
class SectionsOnly : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // The number of sections is the part that matters: with one section the body row may fill the
  // screen, with two it has to leave room for what follows.
  explicit SectionsOnly(int sections) : sections_(sections) {}
  int numberOfSections(ui::TableView&) override { return sections_; }
  int numberOfRows(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
    return std::make_shared<ui::TableViewCell>();
  }

 private:
  int sections_;
};

// The constraint is the row's expected height, and stored is what the screen should hold in
// contentHeights for that row, or none when no entry is expected. The two differ by the margin of
// 20 when the page decides the height, as in 120 and 100, and are equal when the row fills the
// screen.
struct SpareBodyCase {
  std::string what;
  bool withScreen;
  int sections;
  double tableHeight;
  double constraint;
  std::optional<double> stored;
};

// The spare body row takes the page's height plus its margin, or the rest of a one-section screen
// when its web view is shorter than that; the screen hears the height under the row's place.
TEST_F(CalloutSpareRowsTest, TheSpareBodyRowTakesThePagesHeightOrTheRestOfTheScreen) {
  // The row above takes 120, so a table of 600 leaves 480 and a table of 400 leaves 280. The page
  // is 100 high in all the cases. In the last one it is also shorter than the space, yet its own
  // height is used, because the web view's height is what gets compared with the space, not the
  // page's.
  const std::vector<SpareBodyCase> cases = {
      {"no screen", false, 1, 600, 120, std::nullopt},
      {"short page, one section", true, 1, 600, 480, 480},
      {"short page beside attachments", true, 2, 600, 120, 100},
      {"web view taller than the space", true, 1, 400, 120, 100},
  };
  // Row 1 of section 0, directly below the row whose height is entered in contentHeights further
  // down.
  const ui::IndexPath body{0, 1};
  for (const auto& c : cases) {
    auto screen = std::make_shared<searchkit::WebViewCalloutViewController>();
    auto table = std::make_shared<SectionsOnly>(c.sections);
    screen->view()->addSubview(screen->tableView);
    // The table's height is the space that the body row shares out, so the frame is set before any
    // page loads.
    screen->tableView->setFrame(ui::Rect(0, 0, 375, c.tableHeight));
    screen->tableView->setDataSource(table);
    screen->tableView->setDelegate(table);
    screen->tableView->reloadData();
    screen->contentHeights = {{{0, 0}, 120}};

    const auto cell = fromNib<NewCalloutWebView>(NewCalloutWebView::kNibName);
    ASSERT_TRUE(cell) << c.what;
    const auto container = cell->webViewContainer.lock();
    ASSERT_TRUE(container);
    EXPECT_EQ(cell->CalloutWebView->superview(), container) << "the page fills the row's container";
    EXPECT_EQ(cell->CalloutWebView->navigationDelegate().get(), cell.get());
    // The screen, the row's place and the page height all have to be set before the load, since
    // the row works out its height when the page is done. Without a screen it has no space to fill
    // and nowhere to report to.
    if (c.withScreen) cell->parentVC = screen;
    cell->indexPath = body;
    cell->CalloutWebView->setContentHeightForTesting(100);
    cell->CalloutWebView->loadHTMLString("<p>Post body</p>", std::nullopt);
    const auto constraint = cell->webViewHeightContraint.lock();
    ASSERT_TRUE(constraint);
    // The page loads asynchronously, so the test waits for the constraint to leave its starting
    // value. An expected height equal to kBodyRowStartHeight could not be told from no change, and
    // the wait would time out.
    ASSERT_TRUE(pumpUntil([&] {
      return constraint->constant() != searchkit::WebViewCalloutViewController::kBodyRowStartHeight;
    })) << c.what;
    EXPECT_EQ(constraint->constant(), c.constraint) << c.what;
    // Looking up with find keeps a missing entry visible as none; indexing the map would insert a
    // zero height and hide the difference.
    const auto stored = screen->contentHeights.find(body);
    EXPECT_EQ(stored != screen->contentHeights.end() ? std::optional(stored->second) : std::nullopt, c.stored)
        << c.what;
  }
}

TEST_F(CalloutSpareRowsTest, ALinkInTheSpareBodyOpensOutsideAndTheRowKeepsItsPage) {
  const auto cell = fromNib<NewCalloutWebView>(NewCalloutWebView::kNibName);
  ASSERT_TRUE(cell);
  const auto& page = cell->CalloutWebView;
  page->loadHTMLString("<p>See <a href=\"https://kelo.test/plan\">the plan</a></p>", std::nullopt);
  // The end of loading alone is not enough here: the text is compared later, so it must be there
  // before it is remembered.
  ASSERT_TRUE(pumpUntil([&] { return !page->isLoading() && !page->pageText().empty(); }));
  const auto shown = page->pageText();
  // Plays a person following the link. The address must reach the application once, and the
  // unchanged page text shows that the web view did not go there itself.
  page->activateLink(*platform::URL::make("https://kelo.test/plan"));
  ASSERT_TRUE(waitUntilIdle());
  ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1U);
  EXPECT_EQ(ui::Application::shared().openedURLs().front().absoluteString(), "https://kelo.test/plan");
  EXPECT_EQ(page->pageText(), shown);
}

// No list and an empty list are separate inputs, and both mean that there is nobody in that field.
struct RecipientsCase {
  std::optional<std::vector<std::string>> to;
  std::optional<std::vector<std::string>> cc;
  bool opens;
};

// A tap on the header's recipients' line, shown on a screen, as a person taps it.
void tapRecipients(const std::shared_ptr<QuilloCalloutMetaDataTableViewCell>& cell) {
  // The label gets a known text so that the tap can find it on the screen, whatever the recipients
  // are. The recipients themselves are read from the cell's fields, not from this text.
  constexpr const char* kRecipients = "To: the recipients";
  cell->toValueLabel.lock()->setText(kRecipients);
  const testsupport::ShownView shown(cell);
  const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::text(kRecipients));
  // A failed ASSERT leaves just this helper, not the calling test, which then goes on to its own
  // checks.
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
}

// A tap on the recipients opens the details only for more than one recipient or any copy; the
// state is one for every such row.
TEST_F(CalloutSpareRowsTest, TheCompactMailHeaderOpensItsDetailsOnlyForSeveralRecipientsOrACopy) {
  const std::vector<RecipientsCase> cases = {
      {std::nullopt, std::nullopt, false},
      {std::vector<std::string>{"a@kelo.test"}, std::vector<std::string>{}, false},
      {std::vector<std::string>{"a@kelo.test", "b@kelo.test"}, std::vector<std::string>{}, true},
      {std::vector<std::string>{"a@kelo.test"}, std::vector<std::string>{"c@kelo.test"}, true},
      {std::vector<std::string>{}, std::vector<std::string>{"c@kelo.test"}, true},
  };
  for (const auto& c : cases) {
    // The flag is reset before the row is made, because a new row is expected to start with its
    // details hidden and a failed earlier case could have left the flag set.
    QuilloCalloutMetaDataTableViewCell::expandedStatus = false;
    const auto cell =
        fromNib<QuilloCalloutMetaDataTableViewCell>(QuilloCalloutMetaDataTableViewCell::kNibName);
    ASSERT_TRUE(cell);
    const auto details = cell->SenderDetailedStackView.lock();
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->isHidden());
    EXPECT_TRUE(cell->toValueLabel.lock()->isUserInteractionEnabled());
    // The addresses decide at the moment of the tap: one recipient without copies changes nothing,
    // while a single copy is enough even when there are no direct recipients.
    cell->toAddreses = c.to;
    cell->ccAddress = c.cc;
    tapRecipients(cell);
    EXPECT_EQ(QuilloCalloutMetaDataTableViewCell::expandedStatus, c.opens);
    EXPECT_EQ(details->isHidden(), !c.opens);
    if (!c.opens) continue;
    // Another row finds them open and closes them for both.
    const auto other =
        fromNib<QuilloCalloutMetaDataTableViewCell>(QuilloCalloutMetaDataTableViewCell::kNibName);
    // The rows share the flag but not the addresses, so the second row needs its own before its
    // tap.
    other->toAddreses = c.to;
    other->ccAddress = c.cc;
    tapRecipients(other);
    EXPECT_FALSE(QuilloCalloutMetaDataTableViewCell::expandedStatus);
  }
}

// The comment list shows every shared comment with its author, at its full height.
TEST_F(CalloutSpareRowsTest, TheCommentListShowsEverySharedCommentAtFullHeight) {
  // The second comment differs in name and kuid alone. Its kuid of -1 must not keep it out of the
  // list or take away its author's name.
  searchkit::TriboCommentData first;
  first.content = "<p>Agreed</p>";
  first.name = "Meera Iyer";
  first.time = "2 hours ago";
  first.kuid = 700101;
  auto second = first;
  second.name = "Guest";
  second.kuid = -1;
  // The list is static and is filled before the row is made; the row's inner table reads it when
  // it reloads.
  TriboCommentsTableViewCell::commentsData = {first, second};
  const auto cell = fromNib<TriboCommentsTableViewCell>(TriboCommentsTableViewCell::kNibName);
  ASSERT_TRUE(cell);
  const auto table = cell->tableView.lock();
  ASSERT_TRUE(table);
  const auto window = std::make_shared<ui::Window>();
  window->addSubview(cell);
  // The order matters: the reload makes the rows known, and the layout then gives them heights,
  // from which the content size follows. The checks below compare sizes that hold only after both.
  table->reloadData();
  cell->layoutIfNeeded();
  ASSERT_EQ(table->numberOfRows(0), 2);
  for (const auto& [row, name] : std::vector<std::pair<int, std::string>>{{0, "Meera Iyer"}, {1, "Guest"}}) {
    const auto comment = std::dynamic_pointer_cast<searchkit::TriboCommentCell>(table->cellForRow({0, row}));
    ASSERT_TRUE(comment) << row;
    EXPECT_EQ(comment->nameLabel.lock()->text(), name);
  }
  // Frame, content and height constraint must agree. If the frame were smaller, the inner table
  // would cut off comments or scroll inside the callout's own table.
  EXPECT_EQ(table->frame().height(), table->contentSize().height);
  EXPECT_EQ(cell->tableviewHeight.lock()->constant(), table->contentSize().height);
}

// The attachment list shows every shared file; its rows know no service, so a tap opens nothing.
TEST_F(CalloutSpareRowsTest, TheAttachmentListShowsEverySharedFileAndATapOpensNothing) {
  // The files are added before the row exists and are shown in this order, so row 0 is
  // "plan.html".
  for (const auto* name : {"plan.html", "minutes.pdf"}) {
    auto file = std::make_shared<searchkit::AttachmentData>();
    file->name = name;
    file->setSize("2048");
    AttachmentsTableViewCell::attachedFiles.push_back(file);
  }
  // A real navigation stack is set up and given to the kit, so a preview would have somewhere to
  // open. That makes the unchanged stack at the end a result of the tap and not of a missing
  // screen.
  auto host = std::make_shared<ui::ViewController>();
  auto navigation = ui::NavigationController::withRootViewController(host);
  const auto window = showInKeyWindow(navigation);
  searchkit::KeloSearchKit::sharedInstance()->setRootViewController(host, nullptr);
  const auto cell = fromNib<AttachmentsTableViewCell>(AttachmentsTableViewCell::kNibName);
  ASSERT_TRUE(cell);
  // The row needs a size inside the host's view, so that its table lays out visible rows and the
  // tap has something to hit.
  cell->setFrame(ui::Rect(0, 200, 375, 240));
  host->view()->addSubview(cell);
  const auto table = cell->tableView.lock();
  table->reloadData();
  cell->layoutIfNeeded();
  ASSERT_EQ(table->numberOfRows(0), 2);
  const auto row = std::dynamic_pointer_cast<searchkit::AttachmentCell>(table->cellForRow({0, 0}));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->attachmentName.lock()->text(), "plan.html");
  // The missing service name is the condition under test: without it the row does not know where
  // to fetch the file from.
  EXPECT_FALSE(row->serviceName);
  ui::ScreenDriver driver;
  // The tap itself must succeed, otherwise the check that nothing opened would pass without
  // testing anything.
  EXPECT_TRUE(driver.tap(std::static_pointer_cast<ui::View>(row)).succeeded());
  drainMain();
  EXPECT_EQ(navigation->viewControllers().size(), 1U) << "no preview opens";
}

// A missing type means that the cell gets no row at all, and opened is the full list of addresses
// expected from one tap.
struct ActionRowCase {
  std::optional<searchkit::RowDataType> type;
  std::string value;
  std::vector<std::string> opened;
};

// The action row's button dials a number without its blanks, writes to an address, and does
// nothing for plain data or without a row.
TEST_F(CalloutSpareRowsTest, TheActionRowsButtonActsOnItsValueByKind) {
  ui::Application::shared().installURLScheme("kelomailto");
  using Type = searchkit::RowDataType;
  // The number "+91 98 40" loses its blanks and keeps its plus sign, and the at sign in the
  // address is escaped as %40 because it becomes a query value. The same number as raw data opens
  // nothing, so the kind decides and not the look of the text.
  const std::vector<ActionRowCase> cases = {
      {Type::PhoneNumber, "+91 98 40", {"telprompt:+919840"}},
      {Type::Email, "nisha@kelo.test", {"kelomailto://compose?to=nisha%40kelo.test"}},
      {Type::RawData, "+91 98 40", {}},
      {std::nullopt, "+91 98 40", {}},
  };
  for (const auto& c : cases) {
    // The reset drops what the previous case opened. The mail scheme is installed again after it,
    // so that the mail case finds an app to write with.
    ui::Application::shared().reset();
    ui::Application::shared().installURLScheme("kelomailto");
    const auto cell = fromNib<StaffaCalloutCellWithAction>(StaffaCalloutCellWithAction::kNibName);
    ASSERT_TRUE(cell);
    if (c.type) {
      searchkit::RowData row("Mobile Number");
      row.rowDataText = c.value;
      row.dataType = *c.type;
      cell->rowData = row;
    }
    const testsupport::ShownView shown(cell);
    ASSERT_TRUE(testsupport::tapByName(*cell->actionButton.lock()).succeeded()) << c.value;
    drainMain();
    std::vector<std::string> opened;
    // The whole list is compared, so a second request from one tap fails the case as well.
    for (const auto& url : ui::Application::shared().openRequests()) opened.push_back(url.absoluteString());
    EXPECT_EQ(opened, c.opened) << c.value;
  }
  // A new card has its title and nothing else: no rows, and no app to open in until one is set.
  searchkit::StaffaCalloutData card("Nisha Verma");
  EXPECT_EQ(card.title, "Nisha Verma");
  EXPECT_TRUE(card.keyValuePairs.empty());
  EXPECT_FALSE(card.openInAppType);
}

// The document preview shows over the parent's navigation, else over the parent itself.
TEST_F(CalloutSpareRowsTest, TheDocumentInteractionPreviewShowsOverTheParentsNavigationElseTheParent) {
  auto parent = std::make_shared<ui::ViewController>();
  auto navigation = ui::NavigationController::withRootViewController(parent);
  const auto window = showInKeyWindow(navigation);
  auto preview = std::make_shared<searchkit::KSDocumentInterationController>(parent);
  EXPECT_EQ(preview->alert->title(), "Please wait... ");
  EXPECT_EQ(preview->alert->message(), "we are loading the file");
  auto& interaction = *preview->documentInteractionController;
  // The delegate is set before presenting, because it is asked which controller to show the
  // preview over.
  interaction.setDelegate(preview);
  interaction.setURL(platform::URL::fileURL("/tmp/plan.pdf"));
  EXPECT_EQ(preview->viewControllerForPreview(interaction), navigation);
  EXPECT_TRUE(interaction.presentPreview(false));
  drainMain();
  ASSERT_TRUE(navigation->presentedViewController());
  // The preview takes its title from the last part of the file's path.
  EXPECT_EQ(navigation->presentedViewController()->title(), "plan.pdf");

  auto alone = std::make_shared<ui::ViewController>();
  // A parent outside any navigation controller is used directly.
  preview->parentVC = alone;
  EXPECT_EQ(preview->viewControllerForPreview(interaction), alone);
  // With no parent left the delegate has no controller to offer, and presenting reports false
  // instead of showing anything.
  preview->parentVC.reset();
  EXPECT_FALSE(interaction.presentPreview(false)) << "nothing to show it over";
}

}  // namespace
}  // namespace searchkittest::calloutspares
