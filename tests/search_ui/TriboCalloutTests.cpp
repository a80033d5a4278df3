/*
 * Checks the screen that opens a post, first with loaders filled by hand and then against the
 * local search server. The hand-filled tests share one path: a loader gets its flag, files and
 * comments, the screen is pushed and marked as loaded, and the table is reloaded before anything
 * is read from it. The served test sets its replies first, pushes the screen, and waits for the
 * answer and the comment heights before it looks at rows and requests. In both, section 0 belongs
 * to the post itself, files follow when they show, and comments come last.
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
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Model/Search/Results/TriboResult.h"
#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Callouts/CalloutVCMetaDataCell.h"
#include "search_ui/Callouts/KSDocumentWebViewController.h"
#include "search_ui/Callouts/TriboCalloutViewController.h"
#include "search_ui/Callouts/TriboCommentCell.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "tests/search_ui/CalloutRows.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/OpenedCallout.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ShownView.h"

// Its own namespace: the unity build puts other tests' helpers beside these.
namespace searchkittest::tribocallout {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;
using json = nlohmann::json;
using searchkit::CalloutVCData;
using searchkit::TriboCalloutViewController;
using searchkit::TriboCommentCell;

// The leading spaces are part of the titles, which are compared as whole strings. The first test
// also uses this one to decide which cell type a section must hold.
constexpr const char* kFiles = "     Attachment(s)";
constexpr const char* kComments = "     Comments";
// The comment row's name line and the spacing under it, as its nib lays them out.
constexpr double kNameLine = 40;
constexpr double kSpacing = 8;

// Post 21 of network 900, by user 77.
std::shared_ptr<searchkit::TriboResultViewModel> postRow() {
  // No network id is among these fields: the served test hands in 900 as separate metadata, and
  // the hand-filled screens pass null there. The hasAttach text does not bring up the files
  // section by itself, since a loader with no flag shows none even with two files.
  return std::make_shared<searchkit::TriboResultViewModel>(
      resultOf<searchclient::TriboResult>({{"id", "21"},
                                           {"title", "Launch"},
                                           {"author", "Bo"},
                                           {"kuid", "77"},
                                           {"pname", "Ops"},
                                           {"type", "FEEDS"},
                                           {"streamModifiedTime", "2000"},
                                           {"hasAttach", "true"}}),
      nullptr);
}

// Name and time are fixed, so comments differ only in text and author id. An id of -1 stands for a
// comment without an author.
searchkit::TriboCommentData comment(const std::string& content, std::int64_t kuid) {
  searchkit::TriboCommentData data;
  data.content = content;
  data.name = "Ann";
  data.time = "2h";
  data.kuid = kuid;
  return data;
}

// The screen's table without a server: loaders of a service that sends nothing, filled by hand.
class TriboCalloutScreen : public SearchKitFixture {
 protected:
  // Runs before each test body, so every loaded() call finds a started kit.
  TriboCalloutScreen() { startKit(searchkit::SearchKitBuildType::unspecified); }
  // Application is shared by the whole process and records the addresses opened outside, which the
  // link test counts, so it is reset after each test.
  ~TriboCalloutScreen() override { ui::Application::shared().reset(); }

  // The post's callout with the data in, its table tall enough to show every row.
  std::shared_ptr<TriboCalloutViewController> loaded(std::optional<bool> flag, int files,
                                                     std::vector<searchkit::TriboCommentData> comments) {
    // The served test passes "tribo" here and gets an answer. This name belongs to the service
    // that sends nothing, so the fields set below stay as they are set.
    const auto loader = CalloutVCData::make({0, 3}, nullptr, "salix", postRow());
    // No flag and a false flag are different cases: with two files, false gives a files section
    // and no flag gives none.
    loader->hasAttachment = flag;
    for (int index = 0; index < files; ++index) {
      searchkit::AttachmentData data;
      data.name = "f" + std::to_string(index) + ".pdf";
      loader->attachedFilesData.push_back(data);
    }
    loader->triboComments = std::move(comments);
    auto screen = opened.push<TriboCalloutViewController>(loader);
    // ASSERT_TRUE needs a function returning void, so a failed push is handed back as null for the
    // test to assert on.
    if (!screen) return nullptr;
    drainMain();
    screen->tableView->setFrame({0, 0, 375, 4000});
    // No answer arrives to set this, so it is set by hand, and before the reload, so that the
    // table asks for its sections with the data counted as there.
    screen->isResultLoaded = true;
    screen->tableView->reloadData();
    return screen;
  }
  // A cell of another type gives null just as a missing cell does, so callers assert on the result
  // before reading it.
  std::shared_ptr<TriboCommentCell> commentAt(TriboCalloutViewController& screen, const ui::IndexPath& at) {
    return std::dynamic_pointer_cast<TriboCommentCell>(screen.tableView->cellForRow(at));
  }

  // As a member it lasts until after the destructor body, so Application is reset first and the
  // navigation stack goes afterwards.
  OpenedCallout opened;
};

// What the loader holds and what the table must make of it. An empty list means that only section
// 0 shows.
struct SectionCase {
  std::optional<bool> flag;
  int files;
  int comments;
  // Each section after the first: its title and rows.
  std::vector<std::pair<std::string, int>> sections;
};

// Files show with the flag given and files in the answer; comments whenever there are some. The
// count, titles and rows follow that one rule, whatever the flag says.
TEST_F(TriboCalloutScreen, SectionsAndTitlesForEveryFlagFilesAndCommentsCombination) {
  // Three flags, 0 or 2 files and 0 or 3 comments make twelve cases. With {true, 2, 3} the table
  // has 1 + 2 = 3 sections, files in section 1 and comments in section 2. With no flag and the
  // same data the files drop out and the comments move up to section 1. The counts 2 and 3 differ,
  // so rows taken from the wrong list would show.
  const std::vector<SectionCase> cases = {
      {std::nullopt, 0, 0, {}},
      {std::nullopt, 2, 0, {}},
      {std::nullopt, 0, 3, {{kComments, 3}}},
      {std::nullopt, 2, 3, {{kComments, 3}}},
      {true, 0, 0, {}},
      {true, 2, 0, {{kFiles, 2}}},
      {true, 0, 3, {{kComments, 3}}},
      {true, 2, 3, {{kFiles, 2}, {kComments, 3}}},
      {false, 0, 0, {}},
      {false, 2, 0, {{kFiles, 2}}},
      {false, 0, 3, {{kComments, 3}}},
      {false, 2, 3, {{kFiles, 2}, {kComments, 3}}},
  };
  const auto card = searchkit::ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor();
  for (const auto& c : cases) {
    const auto name = (c.flag ? (*c.flag ? std::string("true") : "false") : "none") + " flag, " +
                      std::to_string(c.files) + " files, " + std::to_string(c.comments) + " comments";
    // Equal comments are enough, as only counts, titles and cell types are read here.
    std::vector<searchkit::TriboCommentData> comments(static_cast<std::size_t>(c.comments),
                                                      comment("<p>c</p>", 70));
    const auto screen = loaded(c.flag, c.files, comments);
    ASSERT_TRUE(screen) << name;
    auto& table = *screen->tableView;
    // Stops the test on a wrong count, because the loop below asks for headers and cells by these
    // section numbers.
    ASSERT_EQ(table.numberOfSections(), 1 + static_cast<int>(c.sections.size())) << name;
    // The first section stays the same in all the cases: two rows, a metadata cell on top and no
    // title.
    EXPECT_EQ(table.numberOfRows(0), 2) << name;
    EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::CalloutVCMetaDataCell>(table.cellForRow({0, 0})))
        << name;
    EXPECT_FALSE(screen->getHeaderTitle(0)) << name;
    for (std::size_t index = 0; index < c.sections.size(); ++index) {
      // The expected list leaves out section 0, so its entry 0 is the table's section 1.
      const int section = static_cast<int>(index) + 1;
      const auto& [title, rows] = c.sections[index];
      EXPECT_EQ(screen->getHeaderTitle(section), title) << name;
      EXPECT_EQ(table.numberOfRows(section), rows) << name;
      // The title the screen gives must also be the one its header view shows, on a background in
      // the card's colour.
      const auto header = std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(table.headerView(section));
      ASSERT_TRUE(header) << name;
      EXPECT_EQ(header->textLabel()->text(), title) << name;
      ASSERT_TRUE(header->backgroundView()) << name;
      EXPECT_EQ(header->backgroundView()->backgroundColor(), card) << name;
      const auto first = table.cellForRow({section, 0});
      if (title == kFiles) {
        const auto row = std::dynamic_pointer_cast<searchkit::AttachmentCell>(first);
        ASSERT_TRUE(row) << name;
        // The loader was made for "salix", so this name does not follow the service given to the
        // loader.
        EXPECT_EQ(row->serviceName, "tribo") << name;
      } else {
        ASSERT_TRUE(std::dynamic_pointer_cast<TriboCommentCell>(first)) << name;
      }
    }
    // One past the last section has no title either; for {true, 2, 3} that is section 3.
    EXPECT_FALSE(screen->getHeaderTitle(static_cast<int>(c.sections.size()) + 1)) << name;
  }
}

// A comment row sizes itself until its page is measured, then takes page + name line + spacing + 20;
// its photo comes from the contacts host, of id -1 for a comment without an author.
TEST_F(TriboCalloutScreen, ACommentRowTakesItsMeasuredHeightAndItsAuthorsPhotoAddress) {
  // One page is short and the other runs over several lines, so their heights must differ. With no
  // files the comments sit in section 1.
  const auto screen = loaded(
      false, 0,
      {comment("<p>short</p>", 70), comment("<p>" + std::string(400, 'x') + " a longer comment</p>", -1)});
  ASSERT_TRUE(screen);
  auto& table = *screen->tableView;
  const ui::IndexPath first{1, 0};
  const ui::IndexPath second{1, 1};
  // Read before the main loop is pumped, because the measurement arrives through it and would
  // replace the automatic height. Until then the table uses the estimate of 100.
  EXPECT_EQ(screen->heightForRow(table, first), ui::TableView::kAutomaticDimension)
      << "before the measurement";
  EXPECT_EQ(screen->estimatedHeightForRow(table, first), 100);
  EXPECT_EQ(table.rectForRow(first)->height(), 100);

  const auto shortRow = commentAt(*screen, first);
  const auto longRow = commentAt(*screen, second);
  ASSERT_TRUE(shortRow && longRow);
  EXPECT_EQ(shortRow->photoURL(), "https://contacts.kelo.test/file/download?ID=70&fs=thumb&t=user");
  // The address is still built for a comment without an author, with -1 in it; the served test
  // checks that it is not sent.
  EXPECT_EQ(longRow->photoURL(), "https://contacts.kelo.test/file/download?ID=-1&fs=thumb&t=user");
  EXPECT_EQ(shortRow->nameLabel.lock()->text(), "Ann");
  EXPECT_EQ(shortRow->time.lock()->text(), "2h");
  // The cell holds its screen by a weak pointer, so cells do not keep the screen alive.
  EXPECT_EQ(shortRow->parentVC.lock(), screen);

  // The screen's map gains one entry per measured row, keyed by index path, so two entries mean
  // that both pages have been measured.
  ASSERT_TRUE(pumpUntil([&] { return screen->commentcellHeight.size() == 2; }));
  for (const auto& [at, row] : {std::pair{first, shortRow}, std::pair{second, longRow}}) {
    const double page = row->webViewContainer.lock()->webView()->contentHeight();
    // A page 30 high, for example, gives a row of 30 + 40 + 8 + 20 = 98.
    const double expected = page + kNameLine + kSpacing + 20;
    EXPECT_EQ(screen->commentcellHeight.at(at), expected) << at.row;
    EXPECT_EQ(screen->heightForRow(table, at), expected) << at.row;
    // The table's own rectangle has to move from the estimate of 100 to the measured height;
    // storing the number in the screen's map alone would not do that.
    EXPECT_EQ(table.rectForRow(at)->height(), expected) << at.row << ": the table asked again";
    // This has the name of the screen's map but is a constraint of the cell. It takes the full row
    // height, while the web view's constraint takes the page alone.
    EXPECT_EQ(row->commentcellHeight.lock()->constant(), expected) << at.row;
    EXPECT_EQ(row->webViewContainer.lock()->webViewHeightConstraint()->constant(), page) << at.row;
  }
  // Each row must keep its own height; one value shared by both rows would fail here.
  EXPECT_LT(screen->commentcellHeight.at(first), screen->commentcellHeight.at(second));
}

// A link tapped in a comment leaves the comment's page as it was and opens outside when the
// system can open it.
TEST_F(TriboCalloutScreen, ALinkInACommentOpensOutside) {
  const auto screen =
      loaded(false, 0, {comment("<p>See <a href=\"https://kelo.test/plan\">the plan</a></p>", 70)});
  ASSERT_TRUE(screen);
  const auto row = commentAt(*screen, {1, 0});
  ASSERT_TRUE(row);
  const auto page = row->webViewContainer.lock()->webView();
  // Waits for text as well as for the end of loading, since an empty page would make the
  // comparison at the end of the test pass without proving anything.
  ASSERT_TRUE(pumpUntil([&] { return !page->isLoading() && !page->pageText().empty(); }));
  const auto text = page->pageText();
  ASSERT_TRUE(page->activateLinkTitled("the plan"));
  // The system cannot open this scheme. The page must refuse it like the first link, but nothing
  // may be added to the opened addresses.
  page->activateLink(*platform::URL::make("noapp://open/1"));
  drainMain();
  // The first decision is for loading the comment itself, the other two are for the links in the
  // order they were activated.
  ASSERT_TRUE(pumpUntil([&] { return page->policyDecisions().size() == 3; }));
  EXPECT_EQ(page->policyDecisions()[1].second, web::WebNavigationActionPolicy::cancel);
  EXPECT_EQ(page->policyDecisions()[2].second, web::WebNavigationActionPolicy::cancel);
  // This local name hides the fixture's navigation helper for the rest of the test.
  const auto& opened = ui::Application::shared().openedURLs();
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_EQ(opened.front().absoluteString(), "https://kelo.test/plan");
  EXPECT_EQ(page->pageText(), text);
}

// A post opened against the local search server, as the results list opens it.
class TriboCalloutRoad : public KitStoreFixture {
 protected:
  TriboCalloutRoad() {
    // Only the EXPECT form can be used in a constructor, as a fatal assertion has to return from a
    // void function. Clearing the log afterwards leaves only the requests made by the test itself
    // to be counted.
    EXPECT_TRUE(serveContactPhoto(kelo, "70", "searchsdk-lorra"));
    kelo.search().clearRequests();
  }

  OpenedCallout opened;
};

TEST_F(TriboCalloutRoad, APostShowsItsFilesAndCommentsWithPhotosAndAFileOpensFromTheNetwork) {
  localkelo::Response reply;
  // The first comment has a kuid and the second has none, which decides below whose photo is asked
  // for.
  reply.body =
      json{{"content", "<p>Launch plan</p>"},
           {"comment",
            {{{"id", "5"}, {"content", "<p>Agreed</p>"}, {"name", "Ann"}, {"kuid", "70"}, {"time", "2h"}},
             {{"id", "6"}, {"content", "<p>Thanks</p>"}, {"name", "Guest"}, {"time", "1h"}}}},
           {"attachments", {{{"fileId", "8"}, {"name", "plan.html"}, {"size", "12 KB"}}}}}
          .dump();
  // Both replies must be in place before the screen is pushed, or its requests would find nothing
  // to answer them.
  kelo.searchService().setCalloutReply("tribo", {"21"}, reply);
  localkelo::Response served;
  served.body = "<p>the plan</p>";
  served.contentType = "text/html";
  kelo.searchService().setTriboAttachmentReply("8", "900", served);
  searchkit::KeloSearchKit::sharedInstance()->setRootViewController(
      opened.navigation->viewControllers().front(), nullptr);
  // This id has to come back as networkId in the callout request and as scopeID in the file
  // request.
  const auto network = std::make_shared<searchclient::SearchResultsMetaData>("900", "Net");
  const auto screen =
      opened.push<TriboCalloutViewController>(CalloutVCData::make({0, 3}, network, "tribo", postRow()));
  ASSERT_TRUE(screen);
  screen->tableView->setFrame({0, 0, 375, 4000});
  // The answer alone is not enough to wait for: the two comment heights are measured later, and
  // the rows move when they arrive.
  ASSERT_TRUE(pumpUntil([&] { return screen->isResultLoaded && screen->commentcellHeight.size() == 2; }));
  ASSERT_TRUE(waitUntilIdle());
  auto& table = *screen->tableView;
  // The post, its one file and its two comments: files are section 1 and comments section 2.
  ASSERT_EQ(table.numberOfSections(), 3);
  EXPECT_EQ(screen->getHeaderTitle(2), kComments);
  const auto callouts = requestsTo(localkelo::SearchService::kCalloutPath);
  ASSERT_EQ(callouts.size(), 1U);
  EXPECT_EQ(localkelo::SearchService::queryParameters(callouts[0]).at("streamId"), "21");
  EXPECT_EQ(localkelo::SearchService::queryParameters(callouts[0]).at("networkId"), "900");

  // Only the comment with an author asks the contacts host, with the user's token.
  const auto photos = requestsTo(localkelo::SearchService::kContactPhotoPath);
  std::vector<std::map<std::string, std::string>> asked;
  // Other ids may ask for photos too and are left out of the count, except -1, which must not
  // reach the host at all.
  for (const auto& photo : photos) {
    const auto query = localkelo::SearchService::queryParameters(photo);
    if (query.at("ID") == "70") asked.push_back(query);
    EXPECT_NE(query.at("ID"), "-1");
  }
  ASSERT_EQ(asked.size(), 1U);
  // Comparing the whole map makes an extra parameter fail as well as a missing one.
  EXPECT_EQ(asked[0], (std::map<std::string, std::string>{{"ID", "70"}, {"fs", "thumb"}, {"t", "user"}}));
  const auto author = std::dynamic_pointer_cast<TriboCommentCell>(table.cellForRow({2, 0}));
  ASSERT_TRUE(author);
  const auto image = author->photo.lock()->image();
  ASSERT_TRUE(image);
  // The bytes must equal the bundled image that the fixture had the server hand out for user 70,
  // so another picture in its place would fail.
  EXPECT_EQ(image->data(),
            ui::Image::named("searchsdk-lorra", searchkit::KeloSearchKit::frameworkBundle())->data());

  const auto row = std::dynamic_pointer_cast<searchkit::AttachmentCell>(table.cellForRow({1, 0}));
  ASSERT_TRUE(row);
  // The tap finds the row by the file name it shows, so it goes through the screen as a user's tap
  // would.
  const auto tapped =
      ui::ScreenDriver().tap(ui::ViewQuery::text(row->attachmentName.lock()->text().value_or("")));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  const auto preview = std::dynamic_pointer_cast<searchkit::KSDocumentWebViewController>(
      opened.navigation->topViewController());
  ASSERT_TRUE(preview);
  // Waiting for the temporary address and then for idle lets the download finish before the
  // requests are counted.
  ASSERT_TRUE(pumpUntil([&] { return preview->tmpURL().has_value(); }));
  ASSERT_TRUE(waitUntilIdle());
  const auto files = requestsTo(localkelo::SearchService::kTriboAttachmentPath);
  // One tap makes one download, with the file id from the answer, the scope from the network
  // metadata and the token in a header.
  ASSERT_EQ(files.size(), 1U);
  EXPECT_EQ(files[0].queryItem("fileId"), "8");
  EXPECT_EQ(files[0].queryItem("scopeID"), "900");
  EXPECT_EQ(files[0].header("Authorization"), "Kelo-oauthtoken " + tokenOf(kUser));
}

}  // namespace
}  // namespace searchkittest::tribocallout
