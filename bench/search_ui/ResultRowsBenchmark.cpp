#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "localkelo/search/SearchSeedData.h"
#include "platform/foundation/Locale.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModalUtil.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

namespace {

constexpr const char* kQuery = "budget";
// 55 records per portal: 1,045 rows over the 17 services and the campaign service's 3 portals.
constexpr int kRecordsPerPortal = 55;

struct Row {
  std::string service;
  std::shared_ptr<const searchkit::ResultViewModel> model;
};

const searchclient::SearchResults& seededResults() {
  static const auto results = [] {
    const auto reply =
        nlohmann::json::parse(localkelo::SearchSeedData::resultPage(kQuery, kRecordsPerPortal));
    auto outcome = searchclient::SearchResults::searchResultsFromResponse(kQuery, reply.at("results"));
    return std::get<std::shared_ptr<searchclient::SearchResults>>(outcome);
  }();
  return *results;
}

std::int64_t storeEveryPortal() {
  std::int64_t rows = 0;
  for (const auto& [service, portals] : seededResults().serviceToMultiPortalDataMap()) {
    for (const auto& [index, portal] : portals) {
      searchkit::ResultViewModelUtil::storeServiceResultViewModel(
          index, index, service, kQuery, portal->results(), true, portal->metaData());
      rows += static_cast<std::int64_t>(portal->results().size());
    }
  }
  return rows;
}

// A reply of every service is filed as row view models in section models, as the results table
// stores a search's first page.
void BM_ConversionAndStoragePerRow(benchmark::State& state) {
  std::int64_t rows = 0;
  for (auto _ : state) {
    rows += storeEveryPortal();
    benchmark::ClobberMemory();
  }
  searchkit::SearchResultsViewModel::reset();
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_ConversionAndStoragePerRow)->Unit(benchmark::kMillisecond);

// Every stored row, service by service in the reply's order.
std::vector<Row> storedRows() {
  std::vector<Row> rows;
  for (const auto& [service, portals] : searchkit::SearchResultsViewModel::serviceMultiPortalSections) {
    for (const auto& [index, entry] : portals) {
      for (const auto& model : entry->serviceSections->searchResults()) rows.push_back({service, model});
    }
  }
  return rows;
}

// One page of `count` rows taking each service in turn, as the "All" tab interleaves its sections.
std::vector<Row> mixedPage(const std::vector<Row>& stored, std::size_t count) {
  std::vector<std::vector<Row>> byService;
  for (const auto& row : stored) {
    if (byService.empty() || byService.back().front().service != row.service) byService.emplace_back();
    byService.back().push_back(row);
  }
  std::vector<Row> page;
  for (std::size_t turn = 0; page.size() < count; ++turn) {
    for (const auto& rows : byService) {
      if (page.size() == count) break;
      page.push_back(rows[turn % rows.size()]);
    }
  }
  return page;
}

void buildCellData(benchmark::State& state, const std::vector<Row>& rows) {
  for (auto _ : state) {
    for (const auto& row : rows) {
      benchmark::DoNotOptimize(
          searchkit::SearchResultCellDataModalUtil::getSearchCellData(row.service, row.model));
    }
  }
  searchkit::SearchResultsViewModel::reset();
  const auto built = static_cast<double>(rows.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
  state.counters["us_per_row"] =
      benchmark::Counter(built * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What each row that scrolls into view builds on the main queue before it is drawn.
void BM_CellDataPerRow(benchmark::State& state) {
  storeEveryPortal();
  buildCellData(state, storedRows());
}
BENCHMARK(BM_CellDataPerRow)->Unit(benchmark::kMillisecond);

// A reused cell filled with each row as the results table fills it, the title marked for a
// two-word query with a wildcard.
void BM_LoadDataSourcePerRow(benchmark::State& state) {
  storeEveryPortal();
  std::vector<std::shared_ptr<searchkit::SearchResultCellDataModal>> rows;
  for (const auto& row : storedRows()) {
    rows.push_back(searchkit::SearchResultCellDataModalUtil::getSearchCellData(row.service, row.model));
  }
  searchkit::SearchResultsViewModel::ResultVC::trimmedSearchQuery = "budget rev*";
  searchkit::KeloSearchKit::sharedInstance()->setResultsHighlightingEnabled(true);
  auto cell = std::make_shared<searchkit::SearchResultCell>();
  cell->awakeFromNib();
  for (auto _ : state) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      cell->prepareForReuse();
      cell->indexPath = platform::ui::IndexPath{0, static_cast<int>(i)};
      cell->searchResultDataModal = rows[i];
      cell->loadDataSourcefrom(rows[i]);
    }
  }
  searchkit::SearchResultsViewModel::reset();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_LoadDataSourcePerRow)->Unit(benchmark::kMillisecond);

// A 1,000-row page of the seventeen services in turn, text icons included.
void BM_MixedPageCellDataPerRow(benchmark::State& state) {
  storeEveryPortal();
  buildCellData(state, mixedPage(storedRows(), 1000));
}
BENCHMARK(BM_MixedPageCellDataPerRow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Row times as a phone in one zone shows them.
  platform::Locale::setCurrentTimeZone("UTC");
  platform::Locale::setCurrentIdentifier("en_US");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
