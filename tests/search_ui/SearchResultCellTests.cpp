/*
 * Checks how a search result cell turns one row of data into what the user sees: the rows and
 * labels shown, the marked title, the picture or initials, and the effect of reuse or an
 * appearance change. The layout tests build data in memory, fill a cell and read its views back.
 * The photo tests load through a local search server and compare image bytes. The query and the
 * highlighting switch are shared by the whole process rather than held by the cell, so a test sets
 * them before it fills. A fill sets position and data on the cell before asking it to load them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/images/ImageManager.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Nib.h"
#include "platform/ui/StackView.h"
#include "search_ui/Callouts/AttachmentImageView.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/URLCache.h"
#include "search_ui/Utils/URLValidator.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/ResultRowFixture.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {
namespace {

using namespace searchkit;
namespace ui = platform::ui;
using Data = SearchResultCellDataModal;

class SearchResultCellTest : public ResultRowFixture {
 protected:
  SearchResultCellTest() {
    // Registration comes first because nibCell looks the nib up by name.
    SearchResultCell::registerNib();
    // The search query is static state, so the view model is reset here and again in the
    // destructor, keeping tests independent of their order.
    SearchResultsViewModel::reset();
  }
  ~SearchResultCellTest() override { SearchResultsViewModel::reset(); }

  // Takes the first top-level object of the nib; the cast gives null if that object is of another
  // type. The main queue is drained because awakeFromNib leaves part of its work, such as the
  // smaller time font, to a later turn, and the tests should start from a finished cell.
  std::shared_ptr<SearchResultCell> nibCell() {
    auto cell = std::dynamic_pointer_cast<SearchResultCell>(ui::Nib::named(SearchResultCell::kNibName)->instantiate()[0]);
    drainMain();
    return cell;
  }
  // Fills the cell as the results table does: position, data, layout.
  static void fill(SearchResultCell& cell, std::shared_ptr<Data> data, std::optional<ui::IndexPath> at = ui::IndexPath{0, 0}) {
    // The position must be in place before the load, since the colour of the initials is picked
    // from the row. Passing nullopt makes the cell fall back to its randomRow function.
    cell.indexPath = at;
    cell.searchResultDataModal = data;
    cell.loadDataSourcefrom(data);
  }
  // The callback runs after the default title is set, so a test can replace the title or clear it
  // altogether.
  static std::shared_ptr<Data> row(const std::string& service, const std::function<void(Data&)>& set = {}) {
    auto data = std::make_shared<Data>(service, nullptr);
    data->resultTitle = "Budget review";
    if (set) set(*data);
    return data;
  }
};

// Shown when neither it nor a view holding it within the cell is hidden.
bool visibleIn(const ui::View& view, const SearchResultCell& cell) {
  // The walk stops below the cell, so the cell's own hidden flag plays no part. It also ends at a
  // view without a parent, which then counts as shown if nothing on the way up was hidden.
  for (auto* at = &view; at && at != &cell; at = at->superview().get()) {
    if (at->isHidden()) return false;
  }
  return true;
}

// What the user sees of a laid-out cell: each view shown, with its text.
std::map<std::string, std::string> visibleParts(const SearchResultCell& c) {
  // A hidden part has no entry at all, while a shown label without text is entered as an empty
  // string, just like a shown view that carries no text. Comparing whole maps therefore fails on
  // an extra part as well as on a missing one. The title text and the main picture are left out
  // and have tests of their own.
  std::map<std::string, std::string> seen;
  const auto label = [&](const char* name, const ui::Label& view) {
    if (visibleIn(view, c)) seen[name] = view.text().value_or("");
  };
  const auto view = [&](const char* name, const ui::View& v) {
    if (visibleIn(v, c)) seen[name] = "";
  };
  view("secondRow", *c.secondRowStackView);
  label("subtitle", *c.resultSubtitle);
  view("phone", *c.secondRowMobileIV);
  view("titleMarker", *c.resultTitleImageView);
  view("subtitleMarker", *c.resultSubtitleImageView);
  view("time", *c.timeLabelStackView);
  label("timeText", *c.timeOrModule);
  view("module", *c.moduleLabelStackView);
  label("moduleText", *c.moduleLabel);
  view("attachment", *c.attachmentImageView);
  view("thirdRow", *c.thirdRowStackView);
  label("mobile", *c.thirdRowMobile);
  label("department", *c.thirdRowDeptLabel);
  label("extension", *c.thirdRowExtension);
  view("fourthRow", *c.fourthRowStackView);
  label("key", *c.fourthRowKeyLabel);
  label("value", *c.fourthRowValueLabel);
  label("fourthExtension", *c.fourthRowExtensionLabel);
  label("fourthMobile", *c.fourthRowMobileLabel);
  return seen;
}

// One row of data and the exact set of parts it should bring up; parts not named in the expected
// map must be hidden.
struct LayoutCase {
  std::string what;
  std::string service;
  std::function<void(Data&)> set;
  std::map<std::string, std::string> expected;
  int subtitleLines = 1;
  // Zero means the spacing is not compared for this case.
  double thirdRowSpacing = 0;
};

// All cases run through the same cell, so a part left showing by one case turns up as an
// unexpected entry in the next.
TEST_F(SearchResultCellTest, EachLayoutStepShowsOnlyWhatTheDataHas) {
  const std::vector<LayoutCase> cases = {
      {"subtitle and time", "quillos",
       [](Data& d) {
         d.resultSubtitle = "From Ann";
         d.time = "10:00 AM";
       },
       {{"secondRow", ""}, {"subtitle", "From Ann"}, {"time", ""}, {"timeText", "10:00 AM"}}},
      {"neither subtitle nor time", "quillos", {}, {}},
      {"only a time keeps the row", "tribo", [](Data& d) { d.time = "12 Jun"; },
       {{"secondRow", ""}, {"time", ""}, {"timeText", "12 Jun"}}},
      {"help page wraps its subtitle", "website",
       [](Data& d) {
         d.resultSubtitle = "How to";
         // The help page's service is what brings up the fourth row here, as the key "in" with the
         // value "Mail", and the subtitle gets two lines instead of one.
         d.helpPageService = "Mail";
       },
       {{"secondRow", ""}, {"subtitle", "How to"}, {"fourthRow", ""}, {"key", "in"}, {"value", "Mail"}},
       2},
      {"phone subtitle, label and attachment", "salix",
       [](Data& d) {
         d.resultSubtitle = "+1 555";
         // The phone icon depends on this flag, not on the subtitle looking like a number.
         d.isSubTitleContainsPhoneNumber = true;
         d.moduleName = "Leads";
         d.hasAttachment = true;
       },
       {{"secondRow", ""},
        {"subtitle", "+1 555"},
        {"phone", ""},
        {"module", ""},
        {"moduleText", "Leads"},
        {"attachment", ""}}},
      {"department without mobile", "staffa",
       [](Data& d) {
         d.departmentName = "Finance";
         d.extensionNumber = "4711";
         // An empty mobile number counts as none: its label stays hidden and the row keeps the
         // normal spacing rather than the wider one used with a mobile.
         d.mobileNumber = "";
       },
       {{"thirdRow", ""}, {"department", "Finance"}, {"extension", "4711"}},
       1,
       SearchResultCell::kThirdRowSpacing},
      {"mobile widens the third row", "staffa", [](Data& d) { d.mobileNumber = "+1 777"; },
       {{"thirdRow", ""}, {"mobile", "+1 777"}}, 1, SearchResultCell::kThirdRowSpacingWithMobile},
      {"fourth row extension and mobile", "rereverov",
       [](Data& d) {
         // The fourth row also appears without a key or value. Two subtitle lines are expected
         // although no subtitle is shown, so here the line count is read from a hidden label.
         d.fourthRowExtension = "12";
         d.fourthRowMobile = "+1 9";
       },
       {{"fourthRow", ""}, {"fourthExtension", "12"}, {"fourthMobile", "+1 9"}},
       2},
      {"shared app marks the subtitle", "buildr",
       [](Data& d) {
         d.buildrCategory = searchclient::BuildrAppCategory::shared;
         // A time that is set but empty still counts as a time, unlike an empty mobile number: the
         // time stack and its label are shown with no text.
         d.time = "";
       },
       {{"secondRow", ""}, {"subtitleMarker", ""}, {"time", ""}, {"timeText", ""}}},
      {"custom app marks the title", "buildr",
       [](Data& d) { d.buildrCategory = searchclient::BuildrAppCategory::customApp; }, {{"titleMarker", ""}}},
  };
  const auto cell = nibCell();
  for (const auto& c : cases) {
    cell->prepareForReuse();
    fill(*cell, row(c.service, c.set));
    EXPECT_EQ(visibleParts(*cell), c.expected) << c.what;
    EXPECT_EQ(cell->resultSubtitle->numberOfLines(), c.subtitleLines) << c.what;
    if (c.thirdRowSpacing > 0) {
      EXPECT_EQ(cell->thirdRowStackView->spacing(), c.thirdRowSpacing) << c.what;
    }
    EXPECT_EQ(cell->serviceName, c.service) << c.what;
  }
  // Filled without prepareForReuse after the custom app case, so the load itself has to put the
  // group icon on the subtitle marker.
  fill(*cell, row("buildr", [](Data& d) { d.buildrCategory = searchclient::BuildrAppCategory::groupShared; }));
  EXPECT_EQ(cell->resultSubtitleImageView->image()->name(), "searchsdk-docs-group-shared");
}

TEST_F(SearchResultCellTest, TitleIsMarkedOnlyWithAQueryAndHighlightingOn) {
  const auto cell = nibCell();
  // The callback clears the default title, which leaves the cell to show its placeholder text.
  fill(*cell, row("quillos", [](Data& d) { d.resultTitle.reset(); }));
  EXPECT_EQ(cell->resultTitle->text(), SearchResultCell::kNoTitle);

  // Collects the text of the runs that have a background colour, which is how a match is told
  // apart from the rest of the title. It relies on an unmarked title having attributed text too.
  const auto marked = [&] {
    std::vector<std::string> runs;
    const auto title = cell->resultTitle->attributedText();
    for (const auto& run : title->runs())
      if (run.attributes.backgroundColor) runs.push_back(run.text);
    return runs;
  };
  struct Case {
    std::string query;
    bool highlighting;
    std::vector<std::string> marked;
  };
  // "budget rev*" is matched word by word and without regard to case: "budget" marks "Budget", and
  // "rev*" marks the whole of "review", not just its first three letters. A lone "(" must neither
  // fail nor mark anything.
  for (const auto& c : std::vector<Case>{{"", true, {}},
                                         {"budget", false, {}},
                                         {"budget rev*", true, {"Budget", "review"}},
                                         {"(", true, {}}}) {
    // Both settings are read while the cell loads, so they have to be set before the fill.
    SearchResultsViewModel::ResultVC::trimmedSearchQuery = c.query;
    KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(c.highlighting);
    fill(*cell, row("quillos"));
    EXPECT_EQ(cell->resultTitle->text(), "Budget review") << c.query;
    EXPECT_EQ(marked(), c.marked) << c.query;
  }
  SearchResultsViewModel::ResultVC::trimmedSearchQuery = "budget";
  KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(true);
  fill(*cell, row("quillos"));
  // The title begins with the matched word, so the first run is the marked one.
  const auto run = cell->resultTitle->attributedText()->runs().at(0);
  ASSERT_TRUE(run.attributes.backgroundColor);
  EXPECT_EQ(run.attributes.backgroundColor->components(),
            ColorConstants::ResultVC::ResultCell::ResultHighlightColor().components());
}

TEST_F(SearchResultCellTest, PictureTakesInitialsThenBundleImageWithItsInset) {
  const auto cell = nibCell();
  // The data has both initials and an image name; the initials win and the image view is hidden.
  // Row 5 also fixes the colour, which must equal getRandomColor(5).
  fill(*cell, row("buildr", [](Data& d) {
    d.textIconForResult = "BR";
    d.resultImageName = "searchsdk-docs-pdf";
  }), ui::IndexPath{0, 5});
  EXPECT_FALSE(cell->textIconForResult->isHidden());
  EXPECT_TRUE(cell->resultImageView->isHidden());
  EXPECT_EQ(cell->textIconForResult->text(), "BR");
  EXPECT_EQ(cell->textIconForResult->textColor().components(), SearchKitConstants::getRandomColor(5).components())
      << "follows the row";
  // Replaces the random choice with a fixed row, so that a cell without a position gets a colour
  // the test can predict.
  cell->randomRow = [] { return 3; };
  fill(*cell, row("rereverov", [](Data& d) { d.textIconForResult = "RV"; }), std::nullopt);
  EXPECT_EQ(cell->textIconForResult->textColor().components(), SearchKitConstants::getRandomColor(3).components());

  struct Case {
    std::string service;
    std::string image;
    double inset;
    bool template_;
  };
  // The first two cases use the same image under different services: it gets an inset of 18 for
  // jabbro but 12 for tribo, so the image name alone does not decide the inset. The last two must
  // come out as template images, which are drawn in a tint colour.
  for (const auto& c : std::vector<Case>{{"jabbro", "searchsdk-jabbro-group", 18, false},
                                         {"tribo", "searchsdk-jabbro-group", 12, false},
                                         {"lorra", "searchsdk-nouser-image", 12, false},
                                         {"quillos", "searchsdk-mail-unread", 12, true},
                                         {"blastr", "searchsdk-lorra", 12, true}}) {
    cell->prepareForReuse();
    fill(*cell, row(c.service, [&](Data& d) { d.resultImageName = c.image; }));
    EXPECT_TRUE(cell->textIconForResult->isHidden()) << c.service;
    ASSERT_FALSE(cell->resultImageView->isHidden()) << c.service;
    const auto& image = cell->resultImageView->image();
    ASSERT_TRUE(image) << c.service;
    EXPECT_EQ(image->inset(), c.inset) << c.service;
    EXPECT_EQ(image->renderingMode() == ui::ImageRenderingMode::alwaysTemplate, c.template_) << c.service;
    // For these two the inset wraps the bundle image itself, so its name survives; the page icon
    // below is the exception.
    if (c.service == "tribo" || c.service == "lorra") {
      EXPECT_EQ(image->insetSource()->name(), c.image) << c.service;
    }
  }
  fill(*cell, row("lorra", [](Data& d) { d.resultImageName = "searchsdk-lorra"; }));
  const auto recoloured = cell->resultImageView->image()->insetSource();
  EXPECT_NE(recoloured->name(), "searchsdk-lorra") << "the page icon is recoloured";
  // The second fill must yield the very same image object, not an equal one, which shows the
  // recoloured icon is kept between loads.
  fill(*cell, row("lorra", [](Data& d) { d.resultImageName = "searchsdk-lorra"; }));
  EXPECT_EQ(cell->resultImageView->image()->insetSource(), recoloured) << "made once and kept";
  // The previous fill left a picture in the view, so finding none shows that the load clears it
  // when the name cannot be resolved.
  fill(*cell, row("documents", [](Data& d) { d.resultImageName = "searchsdk-not-shipped"; }));
  EXPECT_FALSE(cell->resultImageView->image()) << "a name the bundle lacks shows no picture";
}

// An unread mail changes the title font, shows initials and shows a time; prepareForReuse must
// undo each of these, or the next row would inherit them.
TEST_F(SearchResultCellTest, ReuseAfterAnUnreadMailGivesTheThemeTitleBack) {
  const auto cell = nibCell();
  const auto theme = ThemeService::sharedInstance().theme();
  fill(*cell, row("quillos", [](Data& d) {
    d.ismailUnread = true;
    d.textIconForResult = "A";
    d.time = "10:00 AM";
  }));
  EXPECT_EQ(cell->resultTitle->font().fontName(), Theme::withBoldTrait(theme->titleFont()).fontName());
  cell->prepareForReuse();
  EXPECT_EQ(cell->resultTitle->font().fontName(), theme->titleFont().fontName());
  EXPECT_EQ(cell->resultTitle->textColor().components(), theme->titleColor().components());
  EXPECT_TRUE(cell->textIconForResult->isHidden());
  EXPECT_FALSE(cell->resultImageView->isHidden());
  EXPECT_TRUE(cell->timeOrModule->isHidden());
  EXPECT_FALSE(cell->resultTitle->text());
  // A row that is not unread must leave the restored font alone.
  fill(*cell, row("tribo"));
  EXPECT_EQ(cell->resultTitle->font().fontName(), theme->titleFont().fontName());
}

TEST_F(SearchResultCellTest, AnAppearanceChangeRedrawsThePictureAndTheMarkedTitle) {
  SearchResultsViewModel::ResultVC::trimmedSearchQuery = "budget";
  KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(true);
  const auto cell = nibCell();
  fill(*cell, row("jabbro", [](Data& d) { d.resultImageName = "searchsdk-jabbro-group"; }));
  // Puts values in the views that no load would produce, so a later check can tell whether the
  // cell drew again.
  const auto wipe = [&] {
    cell->resultImageView->setImage(nullptr);
    cell->resultTitle->setText(std::string("stale"));
  };
  wipe();
  cell->traitCollectionDidChange(cell->traitCollection());
  EXPECT_FALSE(cell->resultImageView->image()) << "the same appearance draws nothing again";
  // Only the argument is changed to dark; the cell's own traits stay as they were. The difference
  // between the two is what triggers the redraw, while the call above passed equal traits and drew
  // nothing.
  ui::TraitCollection dark = cell->traitCollection();
  dark.userInterfaceStyle = ui::UserInterfaceStyle::dark;
  cell->traitCollectionDidChange(dark);
  ASSERT_TRUE(cell->resultImageView->image());
  EXPECT_EQ(cell->resultImageView->image()->inset(), SearchResultCell::kJabbroGroupImageInset);
  // No data is passed in, so the title must be rebuilt and marked from what the cell kept from its
  // last fill.
  const auto title = cell->resultTitle->attributedText();
  ASSERT_TRUE(title);
  EXPECT_EQ(title->string(), "Budget review");
  EXPECT_EQ(title->runs().at(0).text, "Budget");
  EXPECT_TRUE(title->runs().at(0).attributes.backgroundColor) << "marked again";
}

// Builds the cell directly and calls awakeFromNib by hand, because nibCell drains the main queue
// and would hide the moment before the deferred font change.
TEST_F(SearchResultCellTest, SetUpGivesTheTimeASmallerFontAndTheRowsItsIcons) {
  const auto cell = std::make_shared<SearchResultCell>();
  // Read before set-up, since the expected size is relative to it: two points smaller once the
  // queue has run.
  const double nibSize = cell->timeOrModule->font().pointSize();
  cell->awakeFromNib();
  EXPECT_EQ(cell->timeOrModule->font().pointSize(), nibSize) << "applied on a later turn";
  drainMain();
  EXPECT_EQ(cell->timeOrModule->font().pointSize(), nibSize - 2);
  EXPECT_EQ(cell->thirdRowDeptImageView->image()->name(), "searchsdk-department");
  EXPECT_EQ(cell->selectedBackgroundView()->backgroundColor()->components(),
            ColorConstants::SettingsVC::SelectedServiceTableBGColor().components());
}

// The contacts host leads to the local search server, which serves user 7's photo.
class SearchResultCellPhotoTest : public testsupport::LocalKeloFixture {
 protected:
  SearchResultCellPhotoTest() {
    EXPECT_TRUE(platform::net::NetworkRouting::shared().mapHost("contacts.kelo.test", "127.0.0.1",
                                                                 kelo.search().port()));
    // Clears what earlier tests left before the kit is initialized with this test's configuration.
    reset();
    localkelo::Response photo;
    // The members are initialized before this body runs, so the image bytes are already loaded and
    // can serve as the reply.
    photo.body.assign(lorra.begin(), lorra.end());
    photo.contentType = "image/png";
    kelo.searchService().setContactPhotoReply("7", photo);
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", "photo-token"));
    KeloSearchKit::sharedInstance()->initialize(config, SearchKitBuildType::unspecified);
    cell->awakeFromNib();
    drainMain();
  }
  ~SearchResultCellPhotoTest() override {
    // Lets running loads finish before the shared state they use is reset.
    waitUntilIdle();
    reset();
  }
  // These objects are shared by the whole process; without the reset, a photo or address cached by
  // one test could spare the next one its request.
  static void reset() {
    KeloSearchKit::reset();
    searchclient::KeloSearchClientKit::reset();
    URLValidator::reset();
    URLCache::reset();
    platform::images::ImageManager::shared().reset();
    ui::Application::shared().reset();
  }
  // Keeps only requests to the contact photo path, in the order received, so other traffic to the
  // server does not disturb the comparison.
  std::vector<std::string> photoQueries() {
    std::vector<std::string> queries;
    for (const auto& request : kelo.search().requests())
      if (request.path == localkelo::SearchService::kContactPhotoPath) queries.push_back(request.query);
    return queries;
  }
  void fillWithUser7() {
    auto data = std::make_shared<Data>("staffa", nullptr);
    data->resultTitle = "Ann";
    data->contactImageKUID = 7;
    // The address names user 8 on purpose: if it were preferred over the user id, the query would
    // show ID=8 instead of ID=7.
    data->ImageURL = "https://contacts.kelo.test/file/download?ID=8";
    cell->indexPath = ui::IndexPath{0, 0};
    cell->searchResultDataModal = data;
    cell->loadDataSourcefrom(data);
  }
  // Compares the image's bytes with the served ones, so some other picture in the view does not
  // count as the photo.
  bool showsPhoto() const { return cell->resultImageView->image() && cell->resultImageView->image()->data() == lorra; }

  const std::vector<std::uint8_t> lorra =
      ui::Image::named("searchsdk-lorra", KeloSearchKit::frameworkBundle())->data();
  std::shared_ptr<SearchResultCell> cell = std::make_shared<SearchResultCell>();
};

TEST_F(SearchResultCellPhotoTest, AUserIdLoadsThatUsersPhotoOverAnAddress) {
  cell->resultImageView->setFrame(ui::Rect(0, 0, 48, 48));
  fillWithUser7();
  ASSERT_TRUE(waitUntilIdle());
  // The whole list is compared, so a second request would fail the test just as a wrong id would.
  EXPECT_EQ(photoQueries(), (std::vector<std::string>{"ID=7&fs=thumb&t=user"}));
  EXPECT_TRUE(showsPhoto());
}

// Finding no photo proves something only because the same fill does show it in the test above,
// where the cell stays in place.
TEST_F(SearchResultCellPhotoTest, APhotoNeverLandsInACellReusedOrScrolledAway) {
  TableViewController table(ui::TableViewStyle::plain, IndicatorInfo("staffa", "staffa"));
  ui::TableView view;
  const std::vector<std::pair<std::string, std::function<void()>>> leaves = {
      {"reused", [&] { cell->prepareForReuse(); }},
      {"scrolled away", [&] { table.didEndDisplaying(view, *cell, {0, 0}); }},
  };
  for (const auto& [what, leave] : leaves) {
    // Drops images kept from the previous pass, so the second way of leaving does not begin with a
    // photo already at hand.
    platform::images::ImageManager::shared().reset();
    fillWithUser7();
    // Runs straight after the fill, before any waiting, so the cell leaves while its photo is
    // still on the way.
    leave();
    ASSERT_TRUE(waitUntilIdle()) << what;
    EXPECT_FALSE(showsPhoto()) << what;
  }
}

}  // namespace
}  // namespace searchkittest
