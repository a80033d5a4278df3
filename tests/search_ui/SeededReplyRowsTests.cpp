#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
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
  if (data.resultImageName) marks.insert(*data.resultImageName);
  if (data.moduleName && !data.moduleName->empty()) marks.insert("label " + *data.moduleName);
  if (data.contactImageKUID)
    marks.insert(*data.contactImageKUID == -1 ? "photo of nobody" : "photo of a user");
  if (data.ImageURL) marks.insert("photo address");
  if (data.textIconForResult) marks.insert("initials");
  if (data.mobileNumber) marks.insert("mobile row");
  if (data.extensionNumber) marks.insert("extension row");
  if (data.isSubTitleContainsPhoneNumber) marks.insert("phone subtitle");
  if (data.ismailUnread) marks.insert("unread");
  if (data.buildrCategory) marks.insert("category " + std::to_string(rawValue(*data.buildrCategory)));
  if (!data.resultSubtitle) marks.insert("no subtitle");
  if (data.time && data.time->empty()) marks.insert("empty time");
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
    kelo.accountsService().tokens().addAccessToken(
        {"1001", "rows-token", clock->nowMilliseconds() + 3'600'000, scopes});
    auto config = std::make_shared<SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", "rows-token"));
    KeloSearchKit::sharedInstance()->initialize(config, SearchKitBuildType::unspecified);
    localkelo::Response reply;
    reply.body = localkelo::SearchSeedData::resultPage("budget");
    kelo.searchService().setSearchReply(reply);
  }
  ~SeededReplyRows() override {
    waitUntilIdle();
    resetSearchProcessState();
    platform::Bundle::resetMain();
  }

  std::shared_ptr<SearchResults> search() {
    return searchEveryService("budget", localkelo::SearchSeedData::kPageSize,
                              [this](std::function<bool()> done) { return pumpUntil(done); });
  }
};

TEST_F(SeededReplyRows, EveryKindOfRecordArrivesAndBecomesItsRow) {
  const auto results = search();
  ASSERT_NE(results, nullptr);
  std::map<std::string, Marks> marks;
  for (const auto& [service, portals] : results->serviceToMultiPortalDataMap()) {
    for (const auto& [index, portal] : portals) {
      const auto rows =
          ResultViewModelUtil::getViewModelsForSearchResults(portal->results(), service, portal->metaData());
      ASSERT_EQ(rows.size(), portal->results().size()) << service;
      for (const auto& row : rows) {
        const auto data = SearchResultCellDataModalUtil::getSearchCellData(service, row);
        ASSERT_NE(data, nullptr) << service;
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
  ASSERT_EQ(marks.size(), expected.size());
  for (const auto& [service, kinds] : expected) EXPECT_THAT(marks[service], IsSupersetOf(kinds)) << service;
}

TEST_F(SeededReplyRows, EveryRowDrawsItsTitleMarkedAndOnePicture) {
  SearchResultCell::registerNib();
  SearchResultsViewModel::ResultVC::trimmedSearchQuery = "budget";
  KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(true);
  const auto results = search();
  ASSERT_NE(results, nullptr);
  const auto cell =
      std::dynamic_pointer_cast<SearchResultCell>(platform::ui::Nib::named(SearchResultCell::kNibName)->instantiate()[0]);
  ASSERT_NE(cell, nullptr);
  int drawn = 0;
  for (const auto& [service, portals] : results->serviceToMultiPortalDataMap()) {
    for (const auto& [index, portal] : portals) {
      const auto rows =
          ResultViewModelUtil::getViewModelsForSearchResults(portal->results(), service, portal->metaData());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        cell->prepareForReuse();
        const auto data = SearchResultCellDataModalUtil::getSearchCellData(service, rows[i]);
        cell->indexPath = platform::ui::IndexPath{0, static_cast<int>(i)};
        cell->searchResultDataModal = data;
        cell->loadDataSourcefrom(data);
        ++drawn;
        EXPECT_EQ(cell->serviceName, service);
        EXPECT_EQ(cell->resultTitle->text(), data->resultTitle) << service;
        EXPECT_NE(cell->resultImageView->isHidden(), cell->textIconForResult->isHidden()) << service;
        const auto title = cell->resultTitle->attributedText();
        bool marked = false;
        for (const auto& run : title->runs()) marked = marked || run.attributes.backgroundColor.has_value();
        EXPECT_EQ(marked, platform::ui::AttributedString(*data->resultTitle).string().find("udget") != std::string::npos)
            << service << ": " << *data->resultTitle;
      }
    }
  }
  EXPECT_GT(drawn, 100);
  SearchResultsViewModel::reset();
}

}  // namespace
}  // namespace searchkittest
