/*
 * Runs a search for "budget" against a local search server with a prepared reply and follows the
 * records to the screen. Each service's records become row view models, each view model becomes
 * cell data, and the data fills a table cell. The three tests check later and later points on that
 * path: the kinds of cell data that turn up, the title and picture state of a filled cell, and the
 * text a renderer prints for a window holding the cell. Configuration, query and highlighting are
 * set through static members and a shared instance, so the setup has to come before the search and
 * the drawing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Search/SearchAPI.h"
#include "search_client/Search/SearchError.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "search_client/Search/SearchResponse.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModalUtil.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/support/LocalKeloFixture.h"

namespace searchkittest {
namespace {

using namespace searchkit;
using namespace searchclient;
using ::testing::IsSupersetOf;
using Marks = std::set<std::string>;

// What tells the kinds of row apart: the picture, the label, the extra rows and missing texts.
void addMarks(const SearchResultCellDataModal& data, Marks& marks) {
  // Picture names go in bare while the other marks start with a word or are fixed phrases, so the
  // expected sets can list picture names as they appear in the cell data. Marks pile up over the
  // rows of a service, and the set drops repeats.
  if (data.resultImageName) marks.insert(*data.resultImageName);
  if (data.moduleName && !data.moduleName->empty()) marks.insert("label " + *data.moduleName);
  // Three cases: no id leaves no mark, -1 gives "photo of nobody", and another value gives "photo
  // of a user".
  if (data.contactImageKUID)
    marks.insert(*data.contactImageKUID == -1 ? "photo of nobody" : "photo of a user");
  if (data.ImageURL) marks.insert("photo address");
  if (data.textIconForResult) marks.insert("initials");
  if (data.mobileNumber) marks.insert("mobile row");
  if (data.extensionNumber) marks.insert("extension row");
  if (data.isSubTitleContainsPhoneNumber) marks.insert("phone subtitle");
  if (data.ismailUnread) marks.insert("unread");
  if (data.buildrCategory) marks.insert("category " + std::to_string(rawValue(*data.buildrCategory)));
  // A missing subtitle is marked here, but a present and empty one isn't. The time on the next
  // line works the other way round: it is marked when present and empty, and a missing time leaves
  // no trace.
  if (!data.resultSubtitle) marks.insert("no subtitle");
  if (data.time && data.time->empty()) marks.insert("empty time");
  // Matches the English fallback texts literally, so a change to those texts means changing this
  // line as well.
  if (data.resultTitle == "(No subject)" || data.resultTitle == "(No title)") marks.insert("fallback title");
}

// The seeded search reply, answered by the local search server to a plain search of every service.
class SeededReplyRows : public testsupport::LocalKeloFixture {
 protected:
  SeededReplyRows() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    SearchKitConfig::setEnabledServices(localkelo::SearchSeedData::services());
    auto scopes = SearchKitConfig::getRequiredOAuthScopes();
    // The user id and token text are the same pair that TokenAdapter gets below; change them
    // together, or the kit would carry a token this service doesn't know. Expiry is 3,600,000 ms,
    // one hour, after the clock's present time.
    kelo.accountsService().tokens().addAccessToken(
        {"1001", "rows-token", clock->nowMilliseconds() + 3'600'000, scopes});
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", "rows-token"));
    KeloSearchKit::sharedInstance()->initialize(config, SearchKitBuildType::unspecified);
    localkelo::Response reply;
    // The reply is built for the same word that search() sends and searchToDraw() marks. With a
    // different word here, the titles would no longer contain what the drawing tests look for.
    reply.body = localkelo::SearchSeedData::resultPage("budget");
    kelo.searchService().setSearchReply(reply);
  }
  ~SeededReplyRows() override {
    // Queued work gets to finish first, so that a late callback from the search doesn't run
    // against state that has just been reset. The base fixture is destroyed after this body, so it
    // is still there during the wait.
    waitUntilIdle();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  std::shared_ptr<SearchResults> search() {
    // Waits in place: the helper is handed pumpUntil as its way to wait, so callers get the result
    // as a return value and need no callback. The tests check the pointer for null before using
    // it.
    return searchEveryService("budget", localkelo::SearchSeedData::kPageSize,
                              [this](std::function<bool()> done) { return pumpUntil(done); });
  }

  // The search, for rows drawn as the results table draws them: the query's words marked.
  std::shared_ptr<SearchResults> searchToDraw() {
    // cellFromNib() asks for the nib by name, so the drawing tests call this method before they
    // make a cell.
    SearchResultCell::registerNib();
    SearchResultsViewModel::ResultVC::trimmedSearchQuery = "budget";
    KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(true);
    return search();
  }
  static std::shared_ptr<SearchResultCell> cellFromNib() {
    // Takes the nib's first top-level object. The cast yields null if that object is of another
    // type, so callers assert on the result before filling the cell.
    return std::dynamic_pointer_cast<SearchResultCell>(
        platform::ui::Nib::named(SearchResultCell::kNibName)->instantiate()[0]);
  }
  // Fills the cell as the results table fills a row's.
  static void fill(SearchResultCell& cell, const std::shared_ptr<const SearchResultCellDataModal>& data, std::size_t row) {
    // The tests push one cell through many rows, so what the previous row left has to go first.
    // Row 0 of "tribo" shows an attachment picture, and the next row drawn from the table, row 2,
    // expects none.
    cell.prepareForReuse();
    cell.indexPath = platform::ui::IndexPath{0, static_cast<int>(row)};
    cell.searchResultDataModal = data;
    cell.loadDataSourcefrom(data);
  }
};

// Reduces every row to marks and checks that each service shows at least the expected kinds. Apart
// from the fallback titles and the labels, wording isn't compared here, so names and dates in the
// seeded reply don't matter to this test.
TEST_F(SeededReplyRows, EveryKindOfRecordArrivesAndBecomesItsRow) {
  const auto results = search();
  ASSERT_NE(results, nullptr);
  std::map<std::string, Marks> marks;
  for (const auto& [service, portals] : results->serviceToMultiPortalDataMap()) {
    for (const auto& [index, portal] : portals) {
      const auto rows =
          ResultViewModelUtil::getViewModelsForSearchResults(portal->results(), service, portal->metaData());
      // One row for each record: a converter that drops a record would otherwise go unnoticed,
      // because the marks are collected over the whole service.
      ASSERT_EQ(rows.size(), portal->results().size()) << service;
      for (const auto& row : rows) {
        const auto data = SearchResultCellDataModalUtil::getSearchCellData(service, row);
        ASSERT_NE(data, nullptr) << service;
        // The entry for a service is made here, on its first row, so a service whose reply holds
        // no records stays out of the map. That is what gives the size check below its meaning.
        addMarks(*data, marks[service]);
      }
    }
  }
  const std::map<std::string, Marks> expected = {
      {"quillos", {"searchsdk-mail-read", "searchsdk-mail-unread", "unread", "fallback title"}},
      {"jabbro",
       {"label Chat", "label Channel", "label Bot", "searchsdk-jabbro-org-channel",
        "searchsdk-jabbro-team-channel", "searchsdk-jabbro-personal-channel",
        "searchsdk-jabbro-external-channel", "searchsdk-jabbro-bot", "photo of a user"}},
      {"vaulto",
       {"searchsdk-docs-folder", "searchsdk-docs-zip", "searchsdk-docs-word", "searchsdk-docs-sheet",
        "searchsdk-docs-powerpoint", "searchsdk-docs-pdf", "searchsdk-docs-video", "searchsdk-docs-music",
        "searchsdk-docs-image", "searchsdk-docs-text", "searchsdk-docs-code", "searchsdk-docs-unknown"}},
      {"tribo", {"label Forums", "label Feeds", "searchsdk-nouser-image", "photo of a user"}},
      {"documents",
       {"searchsdk-docs-word", "searchsdk-docs-sheet", "searchsdk-docs-show", "searchsdk-docs-pdf",
        "searchsdk-docs-folder", "searchsdk-docs-powerpoint", "searchsdk-docs-code"}},
      {"salix",
       {"searchsdk-salix-leads", "searchsdk-salix-contacts", "searchsdk-salix-potentials",
        "searchsdk-salix-sales-order", "searchsdk-docs-unknown", "phone subtitle", "no subtitle"}},
      {"helpa",
       {"searchsdk-helpa-request", "searchsdk-helpa-knowledge", "searchsdk-helpa-contacts",
        "searchsdk-helpa-accounts", "empty time"}},
      {"buildr", {"category 1", "category 2", "category 3", "category 4", "initials", "empty time"}},
      {"chartr",
       {"searchsdk-chartr-dashboard", "searchsdk-chartr-table", "searchsdk-chartr-pivot",
        "searchsdk-chartr-chart", "searchsdk-chartr-query-table", "searchsdk-chartr-summary",
        "searchsdk-chartr-tabular", "searchsdk-docs-unknown"}},
      {"lorra", {"searchsdk-lorra", "searchsdk-docs-pdf", "searchsdk-docs-image", "searchsdk-docs-unknown"}},
      {"website", {"initials"}},
      {"blastr", {"searchsdk-blastr-campaign", "searchsdk-blastr-contacts", "searchsdk-blastr-list"}},
      {"rereverov",
       {"photo of nobody", "searchsdk-intranet-tools", "searchsdk-service-buildr-colored",
        "searchsdk-department", "initials", "no subtitle"}},
      {"ledgr", {"photo of nobody", "initials", "searchsdk-service-ledgr-colored"}},
      {"billr", {"photo of nobody", "initials", "searchsdk-service-billr-colored"}},
      {"personalContacts", {"photo address", "searchsdk-nouser-image", "mobile row"}},
      {"staffa", {"photo address", "mobile row", "extension row"}},
  };
  // Catches a service that turned up without being expected, which the loop below can't see, since
  // it walks only the expected ones. The loop asks for a superset, so extra marks pass while a
  // missing one fails. A service absent from marks yields an empty set through operator[] and
  // fails too, as each expected set has entries.
  ASSERT_EQ(marks.size(), expected.size());
  for (const auto& [service, kinds] : expected) EXPECT_THAT(marks[service], IsSupersetOf(kinds)) << service;
}

TEST_F(SeededReplyRows, EveryRowDrawsItsTitleMarkedAndOnePicture) {
  const auto results = searchToDraw();
  ASSERT_NE(results, nullptr);
  // One cell serves all the rows, as in a table that recycles cells, so this test also covers what
  // prepareForReuse() leaves behind.
  const auto cell = cellFromNib();
  ASSERT_NE(cell, nullptr);
  int drawn = 0;
  for (const auto& [service, portals] : results->serviceToMultiPortalDataMap()) {
    for (const auto& [index, portal] : portals) {
      const auto rows =
          ResultViewModelUtil::getViewModelsForSearchResults(portal->results(), service, portal->metaData());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto data = SearchResultCellDataModalUtil::getSearchCellData(service, rows[i]);
        fill(*cell, data, i);
        ++drawn;
        EXPECT_EQ(cell->serviceName, service);
        EXPECT_EQ(cell->resultTitle->text(), data->resultTitle) << service;
        // The two hidden flags must differ, which means exactly one of the picture and the
        // initials is visible. Both shown or both hidden fails.
        EXPECT_NE(cell->resultImageView->isHidden(), cell->textIconForResult->isHidden()) << service;
        const auto title = cell->resultTitle->attributedText();
        bool marked = false;
        // A title counts as marked when at least one of its runs has a background colour; how many
        // runs or which letters isn't checked here.
        for (const auto& run : title->runs()) marked = marked || run.attributes.backgroundColor.has_value();
        // The check runs both ways: "offer & budget" must be marked and "Chandra" must not be.
        // Leaving out the first letter lets "Budget" and "budget" both match without folding case.
        EXPECT_EQ(marked, platform::ui::AttributedString(*data->resultTitle).string().find("udget") != std::string::npos)
            << service << ": " << *data->resultTitle;
      }
    }
  }
  // With an empty reply the loops would run zero times and leave nothing to fail, so the test also
  // demands more than 100 drawn rows.
  EXPECT_GT(drawn, 100);
  SearchResultsViewModel::reset();
}

// One row as the screen prints it, its lines joined by " | ": the picture, the title with the
// query's marked words, the subtitle, time or module, and the third and fourth rows.
struct ShownRow {
  const char* service;
  // Across the service's portals in their order.
  std::size_t row;
  // The entire printed row, compared as one string, so an extra, missing or reordered line fails.
  // Marked words are listed once for each occurrence: a title with two gives (marked "budget",
  // "budget"). In the rows below the marks stand after the title alone; a subtitle such as
  // "marketing budget" prints without them. A picture printed without a name shows its size
  // instead, as in "Image (unnamed 84x84)".
  const char* shown;
};

// A row of each kind the seeded reply holds, drawn as the results table fills its cells: read and
// unread mail, chats, channels and bots, forum and feed posts, standard and untitled modules,
// requests and contacts, custom apps, files, campaigns, module types, contacts with their phones,
// extensions and departments. Each kind's picture comes from the kit's bundle.
const std::vector<ShownRow> kShownRows = {
    {"quillos", 0,
     "Image (unnamed 84x84) | "
     "Label \"design sales budget sales roadmap status launch\" (marked \"budget\") | "
     "Label \"Ann.Chandra@example.test\" | "
     "Label \"09 Oct, 2025\""},
    {"quillos", 1,
     "Image (unnamed 84x84) | "
     "Label \"marketing marketing & status update budget & invoice campaign\" (marked \"budget\") | "
     "Label \"Chitra.Kowalski@example.test\" | "
     "Label \"09 Oct, 2025\""},
    {"jabbro", 0,
     "Image searchsdk-nouser-image | "
     "Label \"handbook budget\" (marked \"budget\") | "
     "Label \"Luis : travel notes weekly hiring budget survey campaign weekly contract meeting team customer draft handbook office summary onboarding summary\" | "
     "Label \"09 Oct, 2025\" | "
     "Label \"Chat\""},
    {"jabbro", 1,
     "Image (unnamed 84x84) | "
     "Label \"offer & budget\" (marked \"budget\") | "
     "Label \"Elena : roadmap handbook up training quarterly invoice budget & webinar notes project budget hiring update status agenda forecast hiring results\" | "
     "Label \"09 Oct, 2025\" | "
     "Label \"Channel\""},
    {"jabbro", 2,
     "Image (unnamed 84x84) | "
     "Label \"hiring budget\" (marked \"budget\") | "
     "Label \"agenda agenda meeting & ticket design handbook policy security budget & travel quarterly marketing audit webinar roadmap support payroll project\" | "
     "Label \"09 Oct, 2025\" | "
     "Label \"Bot\""},
    {"jabbro", 3,
     "Image (unnamed 96x96) | "
     "Label \"meeting budget\" (marked \"budget\") | "
     "Label \"Hiro : summary & ticket & results onboarding office & design quarterly & sales customer renewal security support roadmap & policy vendor kickoff agenda budget\" | "
     "Label \"09 Oct, 2025\" | "
     "Label \"Chat\""},
    {"vaulto", 0,
     "Image (unnamed 84x84) | "
     "Label \"notes meeting office budget\" (marked \"budget\") | "
     "Label \"Chitra\" | "
     "Label \"09 Oct, 2025\""},
    // A post with attachments shows the paper-clip badge after its kind.
    {"tribo", 0,
     "Image searchsdk-nouser-image | "
     "Label \"plan notes contract plan & office contract security project budget\" (marked \"budget\") | "
     "Label \"Jonas\" | "
     "Label \"09 Oct, 2025\" | "
     "Label \"Forums\" | "
     "Image (unnamed 22x22)"},
    {"tribo", 2,
     "Image searchsdk-nouser-image | "
     "Label \"budget sales handbook kickoff campaign renewal policy follow design\" (marked \"budget\") | "
     "Label \"Bruno\" | "
     "Label \"09 Oct, 2025\" | "
     "Label \"Feeds\""},
    {"tribo", 3,
     "Image searchsdk-nouser-image | "
     "Label \"summary customer ticket follow roadmap summary & up budget & budget\" (marked \"budget\", \"budget\") | "
     "Label \"Luis\" | "
     "Label \"09 Oct, 2025\""},
    {"tribo", 4,
     "Image (unnamed 84x84) | "
     "Label \"handbook plan security budget up payroll plan security design\" (marked \"budget\") | "
     "Label \"Jonas\" | "
     "Label \"09 Oct, 2025\" | "
     "Label \"Forums\""},
    {"documents", 0,
     "Image (unnamed 84x84) | "
     "Label \"travel meeting & roadmap marketing budget\" (marked \"budget\") | "
     "Label \"Farid\" | "
     "Label \"09 Oct, 2025\""},
    {"salix", 0,
     "Image (unnamed 84x84) | "
     "Label \"Chandra\" | "
     "Label \"marketing budget\" | "
     "Label \"Leads\""},
    {"salix", 1,
     "Image (unnamed 84x84) | "
     "Label \"(No title)\" | "
     "Label \"Contacts\""},
    {"salix", 5,
     "Image (unnamed 84x84) | "
     "Label \"Garcia\" | "
     "Label \"+15551307214\" | "
     "Label \"Leads\""},
    {"helpa", 0,
     "Image (unnamed 84x84) | "
     "Label \"customer budget launch customer agenda contract sales kickoff\" (marked \"budget\") | "
     "Label \"Elena Adams\" | "
     "Label \"09 Oct, 2025\""},
    {"helpa", 1,
     "Image (unnamed 84x84) | "
     "Label \"pipeline security budget office ticket plan\" (marked \"budget\") | "
     "Label \"policy budget\" | "
     "Label \"09 Oct, 2025\""},
    {"helpa", 2,
     "Image (unnamed 84x84) | "
     "Label \"Elena Ito\" | "
     "Label \"Elena.Adams@example.test\" | "
     "Label \"09 Oct, 2025\""},
    {"buildr", 0,
     "Label \"BH\" | "
     "Label \"budget hiring training\" (marked \"budget\") | "
     "Label \"Hiro\" | "
     "Label \"01 Oct, 2025\""},
    {"buildr", 1,
     "Label \"DB\" | "
     "Label \"draft budget training\" (marked \"budget\") | "
     "Label \"Ann\" | "
     "Image searchsdk-docs-shared | "
     "Label \"02 Oct, 2025\""},
    {"buildr", 2,
     "Label \"BH\" | "
     "Label \"budget hiring forecast\" (marked \"budget\") | "
     "Label \"Dmitri\" | "
     "Image searchsdk-docs-group-shared | "
     "Label \"03 Oct, 2025\""},
    {"buildr", 3,
     "Label \"TB\" | "
     "Label \"ticket budget pipeline\" (marked \"budget\") | "
     "Image searchsdk-buildr-customapp | "
     "Label \"Keiko\" | "
     "Label \"04 Oct, 2025\""},
    {"chartr", 0,
     "Image (unnamed 84x84) | "
     "Label \"follow design review budget\" (marked \"budget\") | "
     "Label \"Keiko\" | "
     "Label \"09 Oct, 2025\""},
    {"lorra", 0,
     "Image (unnamed 84x84) | "
     "Label \"ticket budget kickoff quarterly roadmap office\" (marked \"budget\") | "
     "Label \"Luis\" | "
     "Label \"09 Oct, 2025\""},
    {"lorra", 1,
     "Image (unnamed 84x84) | "
     "Label \"audit report review budget & plan & forecast.pdf\" (marked \"budget\") | "
     "Label \"Farid\" | "
     "Label \"09 Oct, 2025\""},
    {"website", 3,
     "Label \"X\" | "
     "Label \"training budget hiring team onboarding policy\" (marked \"budget\") | "
     "Label \"forecast review draft kickoff budget & project customer notes & offer onboarding pipeline marketing review ticket up update policy hiring & hiring kickoff handbook support onboarding & survey forecast\" | "
     "Label \"in\" | "
     "Label \"x\""},
    {"blastr", 0,
     "Image (unnamed 84x84) | "
     "Label \"status draft budget pipeline\" (marked \"budget\") | "
     "Label \"sent\" | "
     "Label \"09 Oct, 2025\""},
    {"blastr", 1,
     "Image (unnamed 84x84) | "
     "Label \"renewal budget plan forecast\" (marked \"budget\") | "
     "Label \"09 Oct, 2025\""},
    {"rereverov", 0,
     "Label \"T&\" | "
     "Label \"handbook budget offer quarterly report team travel\" (marked \"budget\") | "
     "Label \"agenda payroll summary meeting & pipeline contract budget policy survey pipeline kickoff training & pipeline ticket & survey office team security status review kickoff payroll release meeting & offer ticket plan & update\" | "
     "Label \"in\" | "
     "Label \"training & budget\" | "
     "Label \"7788\" | "
     "Label \"+1555135180\""},
    {"rereverov", 2,
     "Image (unnamed 84x84) | "
     "Label \"project pipeline release sales budget ticket weekly\" (marked \"budget\") | "
     "Label \"in\" | "
     "Label \"audit budget\" | "
     "Label \"6905\" | "
     "Label \"+15558608152\""},
    {"rereverov", 4,
     "Image searchsdk-nouser-image | "
     "Label \"Ines\" | "
     "Label \"Ines.Horvat@example.test\" | "
     "Label \"in\" | "
     "Label \"offer budget\" | "
     "Label \"3843\" | "
     "Label \"+15559045366\""},
    {"ledgr", 0,
     "Image searchsdk-nouser-image | "
     "Label \"budget budget marketing\" (marked \"budget\", \"budget\") | "
     "Label \"Farid.Ito@example.test\" | "
     "Label \"2025-10-01\" | "
     "Label \"$7008.00\" | "
     "Label \"in\" | "
     "Label \"Contacts\""},
    {"ledgr", 3,
     "Label \"CN\" | "
     "Label \"follow budget marketing\" (marked \"budget\") | "
     "Label \"paid\" | "
     "Label \"2025-10-04\" | "
     "Label \"$5234.00\" | "
     "Label \"in\" | "
     "Label \"Credit Notes\""},
    {"billr", 1,
     "Label \"IN\" | "
     "Label \"handbook training budget\" (marked \"budget\") | "
     "Label \"budget office\" | "
     "Label \"2025-10-02\" | "
     "Label \"$2388.00\" | "
     "Label \"in\" | "
     "Label \"Invoices\""},
    {"personalContacts", 0,
     "Image searchsdk-nouser-image | "
     "Label \"Farid Fischer\" | "
     "Label \"Farid.Adams@example.test\" | "
     "Image searchsdk-mobile | "
     "Label \"+15558452881\""},
    {"personalContacts", 3,
     "Image (unnamed 84x84) | "
     "Label \"Elena Jensen\" | "
     "Label \"Elena.Berg@example.test\" | "
     "Image searchsdk-mobile | "
     "Label \"+15552136157\""},
    {"staffa", 0,
     "Image searchsdk-nouser-image | "
     "Label \"Keiko Adams\" | "
     "Label \"Keiko.Ito@example.test\" | "
     "Image searchsdk-mobile | "
     "Label \"+15553147554\" | "
     "Image searchsdk-department | "
     "Label \"weekly budget\""},
    {"staffa", 2,
     "Image searchsdk-nouser-image | "
     "Label \"Bruno Lopez\" | "
     "Label \"Bruno.Jensen@example.test\" | "
     "Image searchsdk-extn | "
     "Label \"7856\" | "
     "Image searchsdk-department | "
     "Label \"budget agenda\""},
};

std::string shownLines(platform::ui::Window& window) {
  // Turns the renderer's indented lines into one string. A name line followed by the indented
  // lines Label "A" and Label "B" gives Label "A" | Label "B". Indentation is lost, so the
  // comparison covers the order of the lines and not their nesting.
  std::istringstream screen(platform::ui::ScreenRenderer::render(window));
  std::string line;
  std::string joined;
  std::getline(screen, line);  // the screen's own name
  while (std::getline(screen, line)) {
    // find_first_not_of returns npos for a line that is empty or all spaces. Passing npos on to
    // substr would throw std::out_of_range, so such a line is taken whole from position 0.
    const auto text = line.find_first_not_of(' ');
    // The separator goes in only once there is text before it, so the joined row doesn't start
    // with " | ".
    joined += (joined.empty() ? "" : " | ") + line.substr(text == std::string::npos ? 0 : text);
  }
  return joined;
}

TEST_F(SeededReplyRows, TheScreenPrintsEachKindOfRowAsTheTableDrawsIt) {
  const auto results = searchToDraw();
  ASSERT_NE(results, nullptr);
  // Flattens the portals of each service into one list. Rows are appended in the order the portals
  // are walked, and ShownRow::row is an index into that list, so this loop and the table have to
  // agree on the order.
  std::map<std::string, std::vector<std::shared_ptr<const SearchResultCellDataModal>>> rowsByService;
  for (const auto& [service, portals] : results->serviceToMultiPortalDataMap()) {
    for (const auto& [index, portal] : portals) {
      for (const auto& row :
           ResultViewModelUtil::getViewModelsForSearchResults(portal->results(), service, portal->metaData())) {
        rowsByService[service].push_back(SearchResultCellDataModalUtil::getSearchCellData(service, row));
      }
    }
  }
  const auto screen = std::make_shared<platform::ui::ViewController>();
  const auto window = std::make_shared<platform::ui::Window>();
  // The renderer prints a window, so the cell needs one around it. The cell is the only view the
  // test adds, and each render is therefore compared with a single row.
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  const auto cell = cellFromNib();
  ASSERT_NE(cell, nullptr);
  screen->view()->addSubview(cell);
  for (const auto& expected : kShownRows) {
    // A service missing from the reply gives an empty list through operator[]; the size check then
    // ends the test with the service's name before the index is used.
    const auto& rows = rowsByService[expected.service];
    ASSERT_LT(expected.row, rows.size()) << expected.service;
    fill(*cell, rows[expected.row], expected.row);
    // Pictures land on the main queue once loaded.
    ASSERT_TRUE(waitUntilIdle());
    // An EXPECT, so a wrong row is reported and the remaining ones are still drawn. The two
    // ASSERTs above end the test instead, because without a row, or with loading unfinished, the
    // comparison would mean nothing.
    EXPECT_EQ(shownLines(*window), expected.shown) << expected.service << " row " << expected.row;
  }
  SearchResultsViewModel::reset();
}

}  // namespace
}  // namespace searchkittest
