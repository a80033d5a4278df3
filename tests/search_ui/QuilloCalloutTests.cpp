/*
 * Checks the mail callout screen and, where they share behaviour, the post, ticket and page
 * callouts. One group of tests has no server: loaders that receive nothing are filled by hand, the
 * loaded and failed flags are set on the screen, and the table is reloaded to show the result. The
 * other group opens a mail against the local search server, so the reply, the sender's photo and
 * an attachment travel through real requests, which are then counted and compared. Work is queued
 * on the main thread, so tests drain or pump it before they read views. The header cell is also
 * tested alone, built straight from its nib.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/SearchService.h"
#include "platform/images/ImageManager.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_client/Model/Search/Results/QuilloResult.h"
#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Callouts/CalloutWebViewCell.h"
#include "search_ui/Callouts/HelpaCalloutViewController.h"
#include "search_ui/Callouts/KSDocumentWebViewController.h"
#include "search_ui/Callouts/LorraCalloutViewController.h"
#include "search_ui/Callouts/NewCalloutWebView.h"
#include "search_ui/Callouts/QuilloCalloutViewController.h"
#include "search_ui/Callouts/TriboCalloutViewController.h"
#include "search_ui/Callouts/TriboCommentsTableViewCell.h"
#include "search_ui/Callouts/newQuilloCalloutMetaDataCell.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/CalloutActionListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "tests/search_ui/CalloutRows.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/OpenedCallout.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/StoredRows.h"
#include "tests/support/ShownView.h"

// Its own namespace: the unity build puts other tests' helpers beside these.
namespace searchkittest::quillocallout {
namespace {

namespace ui = platform::ui;
using json = nlohmann::json;
using searchkit::CalloutVCData;
using searchkit::newQuilloCalloutMetaDataCell;
using searchkit::QuilloCalloutViewController;
using Text = std::optional<std::string>;

// Section 0 holds this row and the body below it at row 1. Attachments, when shown, make up
// section 1.
constexpr ui::IndexPath kHeaderRow{0, 0};

// Keeps the service name of each request for more details, in order, so a test can check both how
// often and for which service it was told. The attachment callbacks are overridden with empty
// bodies because these tests don't look at them.
class RecordingCalloutListener final : public searchkit::CalloutActionListener {
 public:
  void onShowMoreMetaData(const std::string& serviceName) override { told.push_back(serviceName); }
  void onAttachmentPreview(const std::string&) override {}
  void onAttachmentDownload(const std::string&) override {}
  std::vector<std::string> told;
};

// Mail 31 of account 32, from a@x.test.
std::shared_ptr<searchkit::QuilloResultViewModel> mailRow(bool hasAttachment = true) {
  // The two ids are also the key under which the server tests register their reply, and the sender
  // is the address of the contact they store. Changing one of these values here means changing
  // those tests too.
  return std::make_shared<searchkit::QuilloResultViewModel>(
      resultOf<searchclient::QuilloResult>({{"message_id", "31"},
                                            {"account_id", "32"},
                                            {"subject", "Budget"},
                                            {"from_address", "a@x.test"},
                                            {"received_time", "1000"},
                                            {"folder_name", "Inbox"},
                                            {"has_attachment", hasAttachment}}));
}

searchkit::AttachmentData file(const std::string& name) {
  searchkit::AttachmentData data;
  data.name = name;
  data.setType(searchkit::AttachmentType::pdf);
  return data;
}

// Takes the first view of the nib. An empty nib or a first view of another class gives null, so
// callers assert on the result before using it.
template <class Cell>
std::shared_ptr<Cell> fromNib(const char* name) {
  const auto views = ui::Nib::named(name)->instantiate();
  return views.empty() ? nullptr : std::dynamic_pointer_cast<Cell>(views.front());
}

// Gives an empty list when no alert is presented, which the more button test relies on to tell
// that nothing was offered.
std::vector<std::string> sheetTitles(ui::NavigationController& navigation) {
  std::vector<std::string> titles;
  if (const auto sheet =
          std::dynamic_pointer_cast<ui::AlertController>(navigation.presentedViewController())) {
    for (const auto& action : sheet->actions()) titles.push_back(action->title().value_or(""));
  }
  return titles;
}

// The screen's table without a server: loaders of a service that sends nothing, filled by hand.
class QuilloCalloutScreen : public SearchKitFixture {
 protected:
  QuilloCalloutScreen() { startKit(searchkit::SearchKitBuildType::unspecified); }

  std::shared_ptr<CalloutVCData> idleLoader() {
    // The row is a mail, but the loader is made for another service, so no reply arrives to
    // overwrite what a test fills in. Index 3 has to stay within the four rows that the more
    // button test stores, since the screen looks up its actions at that place.
    return CalloutVCData::make({0, 3}, nullptr, "salix", mailRow());
  }

  OpenedCallout opened;
};

// One state of the screen and the number of sections it must show. The files count says how many
// attachments are put in the loader, whatever the flag says, so that flag and files can disagree.
struct SectionCase {
  std::string name;
  bool loaded;
  bool failed;
  std::optional<bool> flag;
  int files;
  int sections;
};

// Attachments follow the result's flag: flagged with none still shows the titled, empty section.
TEST_F(QuilloCalloutScreen, SectionsWhileLoadingAfterAnErrorWithFilesAndFlaggedWithNone) {
  // Loading and failed screens show no section even with two files and the flag set. Once loaded,
  // section 0 appears, and section 1 follows the flag alone: set with no files gives 2 sections,
  // while false or absent with two files gives 1.
  const std::vector<SectionCase> cases = {
      {"loading", false, false, true, 2, 0},     {"failed", true, true, true, 2, 0},
      {"with files", true, false, true, 2, 2},   {"flagged with none", true, false, true, 0, 2},
      {"not flagged", true, false, false, 2, 1}, {"no flag", true, false, std::nullopt, 2, 1},
  };
  for (const auto& c : cases) {
    const auto loader = idleLoader();
    // Flag and files are put in the loader before the screen is pushed, so the screen has them
    // from the start.
    loader->hasAttachment = c.flag;
    for (int index = 0; index < c.files; ++index)
      loader->attachedFilesData.push_back(file("f" + std::to_string(index) + ".pdf"));
    const auto screen = opened.push<QuilloCalloutViewController>(loader);
    ASSERT_TRUE(screen) << c.name;
    drainMain();
    // Set after the drain, so that work queued by opening the screen can't overwrite the state
    // under test. The reload then makes the table ask for its sections again.
    screen->isResultLoaded = c.loaded;
    screen->isErrorOcuured = c.failed;
    auto& table = *screen->tableView;
    table.reloadData();
    ASSERT_EQ(table.numberOfSections(), c.sections) << c.name;
    // With no sections there are no rows or headers to ask for, so the remaining checks would
    // reach past the end of the table.
    if (c.sections == 0) continue;
    EXPECT_EQ(table.numberOfRows(0), 2) << c.name;
    EXPECT_FALSE(screen->getHeaderTitle(0)) << c.name;
    EXPECT_EQ(screen->heightForHeader(table, 0), 0.00001) << c.name;
    if (c.sections == 1) continue;
    EXPECT_EQ(table.numberOfRows(1), c.files) << c.name;
    const auto header = std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(table.headerView(1));
    ASSERT_TRUE(header) << c.name;
    EXPECT_EQ(header->textLabel()->text(), "     Attachment(s)") << c.name;
    EXPECT_EQ(header->textLabel()->numberOfLines(), 0) << c.name;
    EXPECT_EQ(header->textLabel()->font(),
              searchkit::ThemeService::sharedInstance().theme()->headerTitleFont());
    for (int row = 0; row < c.files; ++row) {
      const auto cell = std::dynamic_pointer_cast<searchkit::AttachmentCell>(table.cellForRow({1, row}));
      ASSERT_TRUE(cell) << c.name << " row " << row;
      // The loader was made for another service, so this name comes from the screen and not from
      // the loader.
      EXPECT_EQ(cell->serviceName, "quillos") << c.name;
      // Files keep the loader's order: row 0 shows f0.pdf and row 1 shows f1.pdf.
      EXPECT_EQ(cell->attachmentName.lock()->text(), "f" + std::to_string(row) + ".pdf") << c.name;
    }
  }
}

// Recipients are given one to a line, as the cell receives them. The three flags say what must be
// visible, so they are negated when compared with the views' hidden state.
struct DetailsCase {
  std::string name;
  std::string to;
  Text cc;
  Text bcc;
  bool button;
  bool ccRow;
  bool bccRow;
};

TEST_F(QuilloCalloutScreen, TheDetailsButtonShowsForSeveralRecipientsOrAnyCopy) {
  // Lines without text don't count as recipients: an address followed by two line breaks is still
  // one person and gets no button. Two addresses, one copy or one blind copy are each enough to
  // show it, and a copy's row appears just when that copy is present.
  const std::vector<DetailsCase> cases = {
      {"one recipient", "a@x.test", "", "", false, false, false},
      {"one recipient and blank lines", "a@x.test\n\n", std::nullopt, std::nullopt, false, false, false},
      {"two recipients", "a@x.test\nb@x.test", "", "", true, false, false},
      {"a copy", "a@x.test", "c@x.test", "", true, true, false},
      {"a blind copy only", "a@x.test", "", "d@x.test", true, false, true},
  };
  for (const auto& c : cases) {
    const auto cell = fromNib<newQuilloCalloutMetaDataCell>(newQuilloCalloutMetaDataCell::kNibName);
    ASSERT_TRUE(cell);
    auto data = std::make_shared<searchkit::QuilloCalloutMetaData>();
    data->fromLabelName = "from";
    data->fromValue = "s@x.test";
    data->toLabelName = "to";
    // The same text goes into the short and the detailed recipient value, so these cases don't
    // settle which of the two the button counts.
    data->toValue = c.to;
    data->moreDetail_toLabelName = "To";
    data->moreDetail_toValue = c.to;
    data->moreDetail_CcLabelName = "CC";
    data->moreDetail_CcValue = c.cc;
    data->moreDetail_BccLabelName = "Bcc";
    data->moreDetail_BccValue = c.bcc;
    data->dateValue = "12 Mar";
    cell->setCalloutMetaData(data);
    EXPECT_EQ(cell->viewDetails.lock()->isHidden(), !c.button) << c.name;
    EXPECT_EQ(cell->moreDetail_CcContainerVIew.lock()->isHidden(), !c.ccRow) << c.name;
    EXPECT_EQ(cell->moreDetail_BccContainerVIew.lock()->isHidden(), !c.bccRow) << c.name;
    // Showing the button must not open the details: they stay closed in each case until someone
    // taps.
    EXPECT_TRUE(cell->moreDetailsContainer.lock()->isHidden()) << c.name << ": closed at first";
    EXPECT_EQ(cell->toValueLabel.lock()->text(), c.to) << c.name;
    EXPECT_EQ(cell->fromValueLabel.lock()->text(), "s@x.test") << c.name;
    if (c.ccRow) {
      EXPECT_EQ(cell->moreDetail_CcValueLabel.lock()->text(), c.cc) << c.name;
    }
    if (c.bccRow) {
      EXPECT_EQ(cell->moreDetail_BccNameLabel.lock()->text(), "Bcc") << c.name;
    }
  }
}

// Follows the button through one full cycle. Opening and closing both count as a tap for the
// listener, so it hears the service name twice and can't tell the two apart from that alone.
TEST_F(QuilloCalloutScreen, TwoTapsOnTheDetailsButtonCloseThemAgainAndTellTheListenerTwice) {
  const auto listener = std::make_shared<RecordingCalloutListener>();
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  listeners->setCalloutActionListener(listener);
  // The cell finds its listener through the shared kit, so the listener is installed there before
  // the cell is built.
  searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  const auto cell = fromNib<newQuilloCalloutMetaDataCell>(newQuilloCalloutMetaDataCell::kNibName);
  ASSERT_TRUE(cell);
  drainMain();
  const auto button = cell->viewDetails.lock();
  EXPECT_EQ(button->title(ui::ControlState::normal), "More Details");
  // The two titles belong to control states, so the current title changes with the selected flag
  // and needs no separate update.
  EXPECT_EQ(button->title(ui::ControlState::selected), "Hide Details");
  const auto details = cell->moreDetailsContainer.lock();

  // A mail with a copy: the button shows.
  auto data = std::make_shared<searchkit::QuilloCalloutMetaData>();
  // One recipient would not bring up the button, so the copy set on the next line is what makes it
  // tappable.
  data->toValue = data->moreDetail_toValue = "a@x.test";
  data->moreDetail_CcValue = "c@x.test";
  cell->setCalloutMetaData(data);
  // Puts the cell on screen for the taps below. It is a named variable because it has to last
  // through both of them.
  const testsupport::ShownView shownCell(cell);
  const auto tapped = testsupport::tapByName(*button);
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  // The expanded flag is read before the drain because it changes with the tap itself. The
  // button's selection and the container's visibility are read after it.
  EXPECT_TRUE(cell->expandedStatus);
  drainMain();
  EXPECT_TRUE(button->isSelected());
  EXPECT_EQ(button->currentTitle(), "Hide Details");
  EXPECT_FALSE(details->isHidden());

  // The details open under the button: it still takes the tap that closes them.
  const auto closed = testsupport::tapByName(*button);
  ASSERT_TRUE(closed.succeeded()) << closed.failureReason();
  drainMain();
  EXPECT_FALSE(cell->expandedStatus);
  EXPECT_FALSE(button->isSelected());
  EXPECT_EQ(button->currentTitle(), "More Details");
  EXPECT_TRUE(details->isHidden());
  EXPECT_EQ(listener->told, (std::vector<std::string>{"quillos", "quillos"}));
}

// Every web callout's table knows the spare body row, and the post callout its comment list, from
// their nibs, though none builds a row of them.
TEST_F(QuilloCalloutScreen, TheWebCalloutsRegisterTheSpareBodyRowAndThePostCalloutItsCommentList) {
  // The screens are opened without loaders, as this test is about what each table has registered
  // and not about its content.
  const std::vector<std::pair<std::string, std::shared_ptr<searchkit::WebViewCalloutViewController>>>
      screens = {{"mail", opened.push<QuilloCalloutViewController>(nullptr)},
                 {"post", opened.push<searchkit::TriboCalloutViewController>(nullptr)},
                 {"ticket", opened.push<searchkit::HelpaCalloutViewController>(nullptr)},
                 {"page", opened.push<searchkit::LorraCalloutViewController>(nullptr)}};
  for (const auto& [what, screen] : screens) {
    ASSERT_TRUE(screen) << what;
    drainMain();
    // A reusable cell is found by its nib name. A name the table never registered gives no cell of
    // the wanted class, so the cast to the expected class is the test of registration.
    EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::NewCalloutWebView>(
        screen->tableView->dequeueReusableCell(searchkit::NewCalloutWebView::kNibName)))
        << what;
    // Checks both directions at once: the post callout must have the comment list, and the other
    // three must not.
    EXPECT_EQ(std::dynamic_pointer_cast<searchkit::TriboCommentsTableViewCell>(
                  screen->tableView->dequeueReusableCell(searchkit::TriboCommentsTableViewCell::kNibName)) !=
                  nullptr,
              what == "post")
        << what;
  }
}

// Opened without a loader, both screens show the header and body section with an empty body row.
TEST_F(QuilloCalloutScreen, WithoutALoaderBothScreensShowAnEmptyBodyRow) {
  // Held through their common base so that the same checks run on both screens.
  std::vector<std::shared_ptr<searchkit::AttachmentsCalloutTable>> screens = {
      opened.push<QuilloCalloutViewController>(nullptr),
      opened.push<searchkit::TriboCalloutViewController>(nullptr)};
  for (const auto& screen : screens) {
    ASSERT_TRUE(screen);
    drainMain();
    // Without a loader no reply will set this, and a screen that isn't loaded shows no sections at
    // all.
    screen->isResultLoaded = true;
    auto& table = *screen->tableView;
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 1);
    // Asked of the screen and not of the table, so the answer is the cell the screen builds for
    // that row, whether or not the table has laid it out.
    const auto body = screen->cellForRow(table, {0, 1});
    ASSERT_TRUE(body);
    // The row must exist but must not be a web cell, since there is no content to load into one.
    // It still keeps a fixed height.
    EXPECT_FALSE(std::dynamic_pointer_cast<searchkit::CalloutWebViewCell>(body));
    EXPECT_EQ(screen->heightForRow(table, {0, 1}), 370);
  }
}

// Both screens' more button: the stored row's quick actions last first, with the deep-link sheet
// prepared; nothing listed without the tapped row or the results list.
TEST_F(QuilloCalloutScreen, TheMoreButtonOffersTheRowsActionsReversed) {
  // The titles as the sheet must list them, which is the reverse of the stored row's own order.
  // For a mail that order is open in the app, forward, reply all, reply, so reply comes first
  // here. Cancel is added to the expectation later.
  const std::map<std::string, std::vector<std::string>> shown = {
      {"quillos",
       {"Reply", "Reply all", "Forward",
        "Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("quillos")}},
      {"tribo", {"Copy URL", "Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("tribo")}}};
  const json mail{{"message_id", "77"}, {"account_id", "5"}, {"folder_id", "9"}};
  const json post{{"id", "88"}, {"url", "https://tribo.kelo.test/p/88"}};
  for (const std::string service : {"quillos", "tribo"}) {
    const auto results = resultsTable(service);
    if (service == "quillos") {
      storeRows(service, {mail, mail, mail, mail});
    } else {
      // The post rows are stored with page data naming their network, which the mail rows do
      // without.
      storeRows(service, {post, post, post, post}, {{"network_id", "4"}, {"network_name", "Team"}});
    }
    struct Case {
      std::string name;
      bool row;
      bool table;
    };
    // The two incomplete cases come first because they present nothing. The last one presents a
    // sheet and dismisses it, so the next service starts with a clear navigation.
    for (const auto& c : std::vector<Case>{{"without the row", false, true},
                                           {"without the results list", true, false},
                                           {"opened from the list", true, true}}) {
      std::shared_ptr<searchkit::AttachmentsCalloutTable> screen;
      if (service == "quillos") {
        // Both screens get the same mail loader. The titles expected for a post therefore have to
        // come from the rows stored at the tapped place and not from the loader's row.
        screen = opened.push<QuilloCalloutViewController>(idleLoader());
      } else {
        screen = opened.push<searchkit::TriboCalloutViewController>(idleLoader());
      }
      ASSERT_TRUE(screen);
      // Opening the screen with a loader gives it the tapped place, so the case without a row has
      // to take it away again. The results list is the other way round: it is absent until set on
      // the next line.
      if (!c.row) screen->resultCellIndexPath.reset();
      if (c.table) screen->searchResultTableView = results;
      drainMain();
      const auto& items = screen->navigationItem().rightBarButtonItems();
      ASSERT_EQ(items.size(), 1U) << service << " " << c.name;
      ASSERT_TRUE(testsupport::tapByName(*items.front()).succeeded()) << service << " " << c.name;
      drainMain();
      const auto titles = sheetTitles(*opened.navigation);
      if (!c.row || !c.table) {
        EXPECT_TRUE(titles.empty()) << service << " " << c.name;
        continue;
      }
      auto expected = shown.at(service);
      // The sheet adds cancel before the actions, so it leads the list although it isn't one of
      // the row's actions.
      expected.insert(expected.begin(), "CANCEL");
      EXPECT_EQ(titles, expected) << service;
      // The app-opening sheet is a separate one, prepared along with the action list and not yet
      // presented.
      ASSERT_TRUE(screen->serviceDeepLinkHandler) << service;
      EXPECT_EQ(screen->serviceDeepLinkHandler->alertController()->actions().size(), 2U) << "open and cancel";
      // Left open, this sheet would be found by the next service's first case, which expects no
      // titles.
      opened.navigation->dismiss(false);
      drainMain();
    }
  }
}

// A mail opened against the local search server, as the results list opens it.
class QuilloCalloutRoad : public KitStoreFixture {
 protected:
  QuilloCalloutRoad() {
    // A non-fatal check, because a constructor can't use the fatal kind, which returns from the
    // function. The photo is served for contact 7, the id that the tests below store.
    EXPECT_TRUE(serveContactPhoto(kelo, "7", "searchsdk-lorra"));
    // Requests made while setting up are forgotten here, so the counts in the tests begin at zero.
    kelo.search().clearRequests();
  }

  // Compares image bytes, so two separately loaded copies of a picture count as equal. A view
  // without an image gives false, and the name has to exist in the framework's bundle because the
  // result is dereferenced.
  bool showsImage(const ui::ImageView& view, const std::string& name) {
    return view.image() && view.image()->data() ==
                               ui::Image::named(name, searchkit::KeloSearchKit::frameworkBundle())->data();
  }

  OpenedCallout opened;
};

TEST_F(QuilloCalloutRoad, AMailShowsItsSenderRecipientsBodyAndFilesAndAFileOpensWithTheToken) {
  const auto stack = searchkit::KeloSearchKit::sharedInstance()->coreDataStack();
  ASSERT_TRUE(stack);
  // Saved before the mail is opened, so that the sender's address can be resolved to contact 7
  // when the header is filled.
  searchkit::UserContacts::make(7, "a@x.test", "Ann", "Sen", "", 1, kUser, *stack->context());
  stack->saveContext();
  localkelo::Response reply;
  reply.body = json{{"content", "<p>Numbers attached</p>"},
                    {"to", "\"Doe, John\" <j@x.test>, k@x.test"},
                    {"cc", "c@x.test"},
                    {"bcc", "d@x.test"},
                    {"attach_info", {{{"i", "2"}, {"n", "notes.html"}, {"s", "2048"}}}}}
                   .dump();
  kelo.searchService().setCalloutReply("quillos", {"31", "32"}, reply);
  localkelo::Response served;
  served.body = "<p>mail notes</p>";
  served.contentType = "text/html";
  // Registered under the same file name and index that the reply above lists, since the download
  // asks for both.
  kelo.searchService().setAttachmentReply("31", "32", "notes.html", "2", served);
  // The host's screen whose navigation shows a tapped file.
  searchkit::KeloSearchKit::sharedInstance()->setRootViewController(
      opened.navigation->viewControllers().front(), nullptr);

  const auto screen =
      opened.push<QuilloCalloutViewController>(CalloutVCData::make({0, 3}, nullptr, "quillos", mailRow()));
  ASSERT_TRUE(screen);
  ASSERT_TRUE(
      pumpUntil([&] { return screen->isResultLoaded && screen->tableView->numberOfSections() == 2; }));
  // Requests still running would make the counts below depend on timing.
  ASSERT_TRUE(waitUntilIdle());
  const auto callouts = requestsTo(localkelo::SearchService::kCalloutPath);
  ASSERT_EQ(callouts.size(), 1U);
  const auto query = localkelo::SearchService::queryParameters(callouts[0]);
  EXPECT_EQ(query.at("searchType"), "quillos");
  EXPECT_EQ(query.at("msgId"), "31");
  EXPECT_EQ(query.at("accId"), "32");
  EXPECT_EQ(query.at("accType"), "1");
  EXPECT_EQ(callouts[0].header("Authorization"), "Kelo-oauthtoken " + tokenOf(kUser));

  const auto header =
      std::dynamic_pointer_cast<newQuilloCalloutMetaDataCell>(screen->tableView->cellForRow(kHeaderRow));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->toValueLabel.lock()->text(), "j@x.test\nk@x.test");
  EXPECT_EQ(header->moreDetail_CcValueLabel.lock()->text(), "c@x.test");
  EXPECT_EQ(header->moreDetail_BccValueLabel.lock()->text(), "d@x.test");
  EXPECT_EQ(header->folderValueLabel.lock()->text(), "Inbox");
  // Two recipients and both kinds of copy are present, so the button has to show.
  EXPECT_FALSE(header->viewDetails.lock()->isHidden());
  EXPECT_EQ(screen->contentHeights.at(kHeaderRow),
            fromNib<newQuilloCalloutMetaDataCell>(newQuilloCalloutMetaDataCell::kNibName)->frame().height())
      << "the header's height as built";
  // Follows the whole chain: the mail's sender address finds contact 7, that id goes into one
  // photo request, and the served picture ends up in the header.
  EXPECT_TRUE(showsImage(*header->profileImageView.lock(), "searchsdk-lorra")) << "the stored sender's photo";
  const auto photos = requestsTo(localkelo::SearchService::kContactPhotoPath);
  ASSERT_EQ(photos.size(), 1U);
  EXPECT_EQ(localkelo::SearchService::queryParameters(photos[0]).at("ID"), "7");

  const auto row =
      std::dynamic_pointer_cast<searchkit::AttachmentCell>(screen->tableView->cellForRow({1, 0}));
  ASSERT_TRUE(row);
  // Tapped by its text on the screen, so the row has to be visible and able to take a finger,
  // unlike a direct call to the table's selection method.
  const auto tapped =
      ui::ScreenDriver().tap(ui::ViewQuery::text(row->attachmentName.lock()->text().value_or("")));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  const auto preview = std::dynamic_pointer_cast<searchkit::KSDocumentWebViewController>(
      opened.navigation->topViewController());
  ASSERT_TRUE(preview);
  // The preview is on top as soon as the row is tapped, but its file address appears later, so the
  // test waits for it before counting downloads.
  ASSERT_TRUE(pumpUntil([&] { return preview->tmpURL().has_value(); }));
  ASSERT_TRUE(waitUntilIdle());
  const auto downloads = requestsTo(localkelo::SearchService::kAttachmentPath);
  ASSERT_EQ(downloads.size(), 1U);
  // The whole map is compared, so an extra parameter fails the test as surely as a missing one.
  // Message and account come from the row, file name and index from the reply's attachment entry.
  const std::map<std::string, std::string> six = {{"searchType", "quillos"}, {"msgId", "31"},
                                                  {"accId", "32"},           {"accType", "1"},
                                                  {"atName", "notes.html"},  {"atIndex", "2"}};
  EXPECT_EQ(localkelo::SearchService::queryParameters(downloads[0]), six);
  EXPECT_EQ(downloads[0].header("Authorization"), "Kelo-oauthtoken " + tokenOf(kUser));
}

// In the screen's table the header row grows with its open details, so that the body lies below
// them and the button that closes them still takes a finger.
TEST_F(QuilloCalloutRoad, TheOpenDetailsPushTheBodyDownAndTheirButtonClosesThem) {
  localkelo::Response reply;
  // Two recipients and a copy, either of which is enough to bring up the details button.
  reply.body = json{{"content", "<p>Numbers</p>"}, {"to", "j@x.test, k@x.test"}, {"cc", "c@x.test"}}.dump();
  kelo.searchService().setCalloutReply("quillos", {"31", "32"}, reply);
  const auto screen =
      opened.push<QuilloCalloutViewController>(CalloutVCData::make({0, 3}, nullptr, "quillos", mailRow()));
  ASSERT_TRUE(screen);
  // Waits for any section instead of two, because this reply lists no files.
  ASSERT_TRUE(pumpUntil([&] { return screen->isResultLoaded && screen->tableView->numberOfSections() > 0; }));
  ASSERT_TRUE(waitUntilIdle());
  auto& table = *screen->tableView;
  const auto header = std::dynamic_pointer_cast<newQuilloCalloutMetaDataCell>(table.cellForRow(kHeaderRow));
  ASSERT_TRUE(header);
  const auto button = header->viewDetails.lock();
  const auto details = header->moreDetailsContainer.lock();
  // Measured before the first tap. The row must grow beyond this height and come back to exactly
  // the same value at the end.
  const double closedHeight = table.rectForRow(kHeaderRow)->height();
  EXPECT_EQ(closedHeight, screen->contentHeights.at(kHeaderRow)) << "closed, the row is as built";

  const auto opening = testsupport::tapByName(*button);
  ASSERT_TRUE(opening.succeeded()) << opening.failureReason();
  ASSERT_TRUE(pumpUntil([&] { return !details->isHidden(); }));
  // A copy of the row's rectangle taken after opening, so the checks below compare against one
  // fixed layout.
  const auto headerRow = *table.rectForRow(kHeaderRow);
  EXPECT_GT(headerRow.height(), closedHeight);
  // The bottom edge of the details in the header's own coordinates. Details that begin at 120 and
  // are 80 tall end at 200, so the row must be at least 200 high to contain them.
  const auto lowest = details->convertPoint({0, details->bounds().height()}, *header);
  EXPECT_LE(lowest.y, headerRow.height()) << "the details lie inside their row";
  // The body may touch the header row but not overlap it. A body left at its old place would cover
  // the open details and the button.
  EXPECT_GE(table.rectForRow(searchkit::WebViewCalloutViewController::kBodyRow)->minY(), headerRow.maxY());

  const auto closing = testsupport::tapByName(*button);
  ASSERT_TRUE(closing.succeeded()) << closing.failureReason();
  ASSERT_TRUE(pumpUntil([&] { return details->isHidden(); }));
  EXPECT_EQ(button->currentTitle(), "More Details");
  // Hiding the details isn't enough: the row has to give its extra height back as well.
  EXPECT_EQ(table.rectForRow(kHeaderRow)->height(), closedHeight);
}

// A sender address and what the header must make of it. An empty image name means that the view
// must have no image. The last flag covers two things, that a contact id was found and that one
// photo request was sent.
struct PhotoCase {
  std::string name;
  Text sender;
  std::string image;
  bool asked;
};

// The sender's photo: a stored contact's, the no-user image for an unknown address, and as the nib
// has it without one.
TEST_F(QuilloCalloutRoad, TheSendersPhotoIsAStoredContactsOrTheNoUserImage) {
  const auto stack = searchkit::KeloSearchKit::sharedInstance()->coreDataStack();
  ASSERT_TRUE(stack);
  searchkit::UserContacts::make(7, "a@x.test", "Ann", "Sen", "", 1, kUser, *stack->context());
  stack->saveContext();
  const std::vector<PhotoCase> cases = {{"stored contact", "a@x.test", "searchsdk-lorra", true},
                                        {"unknown address", "z@x.test", "searchsdk-nouser-image", false},
                                        {"no address", std::nullopt, "", false}};
  for (const auto& c : cases) {
    // The image manager is shared, so a photo kept from an earlier case could otherwise be shown
    // without a request and upset the count.
    platform::images::ImageManager::shared().reset();
    // The server keeps requests from earlier cases, so each case compares against the count it
    // started with.
    const auto before = requestsTo(localkelo::SearchService::kContactPhotoPath).size();
    const auto cell = fromNib<newQuilloCalloutMetaDataCell>(newQuilloCalloutMetaDataCell::kNibName);
    ASSERT_TRUE(cell);
    auto data = std::make_shared<searchkit::QuilloCalloutMetaData>();
    // Just the sender's address is set, so the photo is decided by it alone.
    data->photoFromMailId = c.sender;
    cell->setCalloutMetaData(data);
    ASSERT_TRUE(waitUntilIdle()) << c.name;
    const auto photo = cell->profileImageView.lock();
    if (c.image.empty()) {
      EXPECT_FALSE(photo->image()) << c.name << ": as the nib has it";
    } else {
      EXPECT_TRUE(showsImage(*photo, c.image)) << c.name;
    }
    // The unknown address shows a picture too, so the image alone can't prove that no lookup went
    // out. The missing contact id and the unchanged request count do.
    EXPECT_EQ(cell->loadImageFromKuID().has_value(), c.asked) << c.name;
    EXPECT_EQ(requestsTo(localkelo::SearchService::kContactPhotoPath).size() - before, c.asked ? 1U : 0U)
        << c.name;
  }
}

}  // namespace
}  // namespace searchkittest::quillocallout
