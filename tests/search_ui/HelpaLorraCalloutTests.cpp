#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Callouts/CalloutVCMetaDataCell.h"
#include "search_ui/Callouts/CalloutWebViewCell.h"
#include "search_ui/Callouts/HelpaCalloutViewController.h"
#include "search_ui/Callouts/KSWKWebKitContainer.h"
#include "search_ui/Callouts/KSWKWebView.h"
#include "search_ui/Callouts/LorraCalloutViewController.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/QuickActions/ServiceDeepLinkHandlerAlert.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "tests/search_ui/CalloutRows.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/OpenedCallout.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/StoredRows.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using json = nlohmann::json;
using searchkit::CalloutVCData;
using searchkit::HelpaCalloutViewController;
using searchkit::LorraCalloutViewController;
using searchkit::WebViewCalloutViewController;

constexpr ui::IndexPath kHeaderRow{0, 0};
constexpr ui::IndexPath kBodyRow{0, 1};
constexpr const char* kImageHost = localkelo::LocalKelo::kCalloutImageHost;

// A help-desk row of portal 600: a ticket (module 1) or a solution (module 2).
std::shared_ptr<searchkit::HelpaResultViewModel> deskRow(const std::string& module) {
  return std::make_shared<searchkit::HelpaResultViewModel>(
      resultOf<searchclient::HelpaResult>({{"entity_id", 5},
                                           {"module_id", module},
                                           {"KSOID", "600"},
                                           {"CASESUBJECT", "Printer jams"},
                                           {"SOLUTIONTITLE", "Clearing jams"},
                                           {"CONTACTNAME", "Cy"},
                                           {"STATUS", "Open"},
                                           {"CREATEDTIME", "3000"}}));
}

using Opened = OpenedCallout;

bool hasMoreButton(const WebViewCalloutViewController& screen) {
  return !screen.navigationItem().rightBarButtonItems().empty();
}

// The two screens' table, without a server: loaders that send nothing are told by hand.
class HelpaLorraCallouts : public SearchKitFixture {
 protected:
  HelpaLorraCallouts() { startKit(searchkit::SearchKitBuildType::unspecified); }

  Opened opened;
};

TEST_F(HelpaLorraCallouts, TheBodyRowIsThreeHundredSeventyUntilMeasuredAndOtherRowsSizeThemselves) {
  const auto screen = opened.push<LorraCalloutViewController>(nullptr);
  ASSERT_TRUE(screen);
  drainMain();
  auto& table = *screen->tableView;
  EXPECT_EQ(screen->heightForRow(table, kBodyRow), 370);
  EXPECT_EQ(screen->heightForRow(table, kHeaderRow), ui::TableView::kAutomaticDimension);
  EXPECT_EQ(screen->estimatedHeightForRow(table, kBodyRow), ui::TableView::kAutomaticDimension);
  EXPECT_EQ(screen->heightForHeader(table, 0), 0.00001);
  EXPECT_EQ(screen->heightForHeader(table, 1), ui::TableView::kAutomaticDimension);
  EXPECT_EQ(screen->heightForFooter(table, 0), 0.00001);
  screen->contentHeights[kBodyRow] = 612;
  EXPECT_EQ(screen->heightForRow(table, kBodyRow), 632);
  EXPECT_EQ(screen->numberOfRows(table, 0), 2);
}

// Without a loader there is no body to load: the body row is an empty cell, as is any row beyond
// the two.
TEST_F(HelpaLorraCallouts, WithoutALoaderTheBodyRowIsAnEmptyCell) {
  const auto screen = opened.push<HelpaCalloutViewController>(nullptr);
  ASSERT_TRUE(screen);
  drainMain();
  auto& table = *screen->tableView;
  EXPECT_FALSE(hasMoreButton(*screen));
  const auto header =
      std::dynamic_pointer_cast<searchkit::CalloutVCMetaDataCell>(screen->cellForRow(table, kHeaderRow));
  ASSERT_TRUE(header);
  EXPECT_FALSE(header->calloutMetaData());
  for (const auto& row : {kBodyRow, ui::IndexPath{0, 2}, ui::IndexPath{1, 0}}) {
    const auto cell = screen->cellForRow(table, row);
    ASSERT_TRUE(cell) << row.section << "." << row.row;
    EXPECT_FALSE(std::dynamic_pointer_cast<searchkit::CalloutWebViewCell>(cell))
        << row.section << "." << row.row;
  }
}

// Tickets offer the row's quick actions; solutions do not.
TEST_F(HelpaLorraCallouts, OnlyATicketHasTheMoreButton) {
  struct Case {
    std::string name;
    std::shared_ptr<searchkit::ResultViewModel> row;
    bool button;
  };
  const std::vector<Case> cases = {{"ticket", deskRow("1"), true}, {"solution", deskRow("2"), false}};
  for (const auto& c : cases) {
    const auto loader = CalloutVCData::make({0, 3}, nullptr, "salix", c.row);
    const auto screen = opened.push<HelpaCalloutViewController>(loader);
    ASSERT_TRUE(screen);
    drainMain();
    EXPECT_EQ(hasMoreButton(*screen), c.button) << c.name;
  }

  const auto results = resultsTable("helpa");
  const auto screen =
      opened.push<HelpaCalloutViewController>(CalloutVCData::make({0, 3}, nullptr, "salix", deskRow("1")));
  screen->searchResultTableView = results;
  drainMain();
  // The stored ticket at the callout's place: its companion app, then its own app, last first.
  const json ticket{{"entity_id", 5}, {"module_id", "1"}, {"KSOID", "600"}, {"CONTACTNAME", "Cy"}};
  storeRows("helpa", {ticket, ticket, ticket, ticket});
  ASSERT_TRUE(testsupport::tapByName(*screen->navigationItem().rightBarButtonItems().front()).succeeded());
  drainMain();
  const auto sheet =
      std::dynamic_pointer_cast<ui::AlertController>(opened.navigation->presentedViewController());
  ASSERT_TRUE(sheet);
  std::vector<std::string> titles;
  for (const auto& action : sheet->actions()) titles.push_back(action->title().value_or(""));
  EXPECT_EQ(
      std::vector<std::string>(titles.end() - 2, titles.end()),
      (std::vector<std::string>{"Open in Kelo " + searchkit::SearchKitUtil::getServiceDisplayName("helpa"),
                                "Open in Watchr for Kelo Helpa"}));
  ASSERT_TRUE(screen->serviceDeepLinkHandler) << "the more button prepares the deep-link sheet too";
  EXPECT_EQ(screen->serviceDeepLinkHandler->alertController()->actions().size(), 3U)
      << "open, the companion app and cancel";
}

// Tickets, solutions and wiki pages opened against the local search server, as the results list
// opens them.
class HelpaLorraCalloutRoad : public KitStoreFixture {
 protected:
  HelpaLorraCalloutRoad() {
    kelo.searchService().setCalloutImage(localkelo::SampleSearchData::kCalloutImagePath, image());
    kelo.search().clearRequests();
  }

  static localkelo::Response image() {
    localkelo::Response reply;
    reply.body = "callout image";
    reply.contentType = "image/png";
    return reply;
  }
  static localkelo::Response answer(int status, const json& body) {
    localkelo::Response reply;
    reply.status = status;
    reply.body = body.dump();
    return reply;
  }
  // The text and an image of its own: an address already taken goes without the token until the
  // results list clears the taken addresses, which it does not for these callouts.
  static std::string page(const std::string& text, int image) {
    return "<p>" + text + "</p><img src=\"https://" + std::string(kImageHost) +
           localkelo::SampleSearchData::kCalloutImagePath + "?id=" + std::to_string(image) + "\">";
  }

  struct Asked {
    std::map<std::string, std::string> query;
    std::string authorization;
  };
  std::vector<Asked> callouts() {
    std::vector<Asked> asked;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kCalloutPath) continue;
      asked.push_back(
          {localkelo::SearchService::queryParameters(request), request.header("Authorization").value_or("")});
    }
    return asked;
  }
  std::shared_ptr<searchkit::KSWKWebView> bodyView(WebViewCalloutViewController& screen) {
    const auto cell =
        std::dynamic_pointer_cast<searchkit::CalloutWebViewCell>(screen.tableView->cellForRow(kBodyRow));
    const auto container = cell ? cell->webViewContainer.lock() : nullptr;
    return container ? container->webView() : nullptr;
  }
  // Until the body has been measured.
  bool waitForBody(WebViewCalloutViewController& screen) {
    return pumpUntil([&] {
      return screen.isResultLoaded &&
             screen.contentHeights.at(kBodyRow) != WebViewCalloutViewController::kBodyRowStartHeight;
    });
  }

  Opened opened;
};

TEST_F(HelpaLorraCalloutRoad,
       TicketsSolutionsAndWikiPagesShowTheirHeaderAndBodyWithImagesFetchedWithTheToken) {
  kelo.searchService().setCalloutReply(
      "helpa", {"5", "1"},
      answer(200, {{"actualContent", page("Paper tray stuck", 1)}, {"result", {{"Case Owner", "Eve"}}}}));
  kelo.searchService().setCalloutReply(
      "helpa", {"5", "2"},
      answer(200,
             {{"result",
               {{"Answer", page("Open the rear door", 2)}, {"Department", "Ops"}, {"Created By", "Fay"}}}}));
  kelo.searchService().setCalloutReply(
      "lorra", {"41"}, answer(200, {{"actualContent", page("Roadmap for spring", 3)}, {"wsName", "Eng"}}));
  struct Case {
    std::string name;
    std::string service;
    std::shared_ptr<searchkit::ResultViewModel> row;
    std::map<std::string, std::string> identifiers;
    std::string text;
    bool moreButton;
  };
  const std::vector<Case> cases = {
      {"ticket",
       "helpa",
       deskRow("1"),
       {{"portalId", "600"}, {"id", "5"}, {"module", "1"}},
       "Paper tray stuck",
       true},
      {"solution",
       "helpa",
       deskRow("2"),
       {{"portalId", "600"}, {"id", "5"}, {"module", "2"}},
       "Open the rear door",
       false},
      {"wiki page",
       "lorra",
       wikiPageRow(),
       {{"docId", "41"}, {"lorraId", "42"}},
       "Roadmap for spring",
       false},
  };
  for (const auto& c : cases) {
    kelo.search().clearRequests();
    const auto images = kelo.searchService().calloutImageAuthorizations().size();
    const auto loader = CalloutVCData::make({0, 3}, nullptr, c.service, c.row);
    std::shared_ptr<searchkit::WebBodyCalloutTable> screen;
    if (c.service == "helpa") {
      screen = opened.push<HelpaCalloutViewController>(loader);
    } else {
      screen = opened.push<LorraCalloutViewController>(loader);
    }
    ASSERT_TRUE(screen) << c.name;
    EXPECT_FALSE(screen->KOSActivityContainerView->isHidden()) << c.name << ": loading at first";
    ASSERT_TRUE(waitForBody(*screen)) << c.name;
    waitUntilIdle();

    const auto asked = callouts();
    ASSERT_EQ(asked.size(), 1u) << c.name;
    EXPECT_EQ(asked[0].query.at("searchType"), c.service) << c.name;
    for (const auto& [key, value] : c.identifiers)
      EXPECT_EQ(asked[0].query.at(key), value) << c.name << " " << key;
    EXPECT_EQ(asked[0].authorization, "Kelo-oauthtoken " + tokenOf(kUser)) << c.name;

    const auto header = std::dynamic_pointer_cast<searchkit::CalloutVCMetaDataCell>(
        screen->tableView->cellForRow(kHeaderRow));
    ASSERT_TRUE(header) << c.name;
    EXPECT_EQ(header->calloutMetaData(), loader->metaData) << c.name;
    const auto body = bodyView(*screen);
    ASSERT_TRUE(body) << c.name;
    EXPECT_NE(body->pageText().find(c.text), std::string::npos) << c.name << ": " << body->pageText();
    EXPECT_EQ(screen->heightForRow(*screen->tableView, kBodyRow), screen->contentHeights.at(kBodyRow) + 20)
        << c.name;
    const auto authorizations = kelo.searchService().calloutImageAuthorizations();
    ASSERT_GT(authorizations.size(), images) << c.name << ": the body's image reached the server";
    EXPECT_EQ(authorizations[images], "Kelo-oauthtoken " + tokenOf(kUser)) << c.name;
    EXPECT_EQ(hasMoreButton(*screen), c.moreButton) << c.name;
  }
}

// The server failing shows the error view; its retry, answered, shows the callout.
TEST_F(HelpaLorraCalloutRoad, TheErrorViewsRetryAsksAgainAndShowsTheAnswer) {
  kelo.searchService().setCalloutReply(
      "lorra", {"41"}, answer(200, {{"actualContent", page("Roadmap for spring", 4)}, {"wsName", "Eng"}}));
  kelo.searchService().setNextCalloutReply(answer(503, {{"error", "unavailable"}}));
  const auto screen =
      opened.push<LorraCalloutViewController>(CalloutVCData::make({0, 3}, nullptr, "lorra", wikiPageRow()));
  ASSERT_TRUE(screen);
  std::shared_ptr<searchkit::SearchResultsErrorMessage> error;
  ASSERT_TRUE(pumpUntil([&] {
    error =
        std::dynamic_pointer_cast<searchkit::SearchResultsErrorMessage>(screen->tableView->backgroundView());
    return error != nullptr;
  }));
  EXPECT_TRUE(screen->isErrorOcuured);
  EXPECT_EQ(screen->tableView->numberOfSections(), 0);

  ASSERT_TRUE(testsupport::tapByName(*error->retryButton).succeeded());
  EXPECT_FALSE(screen->tableView->backgroundView()) << "the error view goes at once";
  EXPECT_FALSE(screen->isErrorOcuured);
  drainMain();
  ASSERT_TRUE(waitForBody(*screen));
  waitUntilIdle();
  EXPECT_EQ(callouts().size(), 2u);
  EXPECT_EQ(screen->tableView->numberOfSections(), 1);
  const auto body = bodyView(*screen);
  ASSERT_TRUE(body);
  EXPECT_NE(body->pageText().find("Roadmap for spring"), std::string::npos);
}

}  // namespace
}  // namespace searchkittest
