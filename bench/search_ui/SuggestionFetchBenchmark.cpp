/*
 * Times the fetches behind search suggestions as text is typed, against a store filled with
 * contacts, recent searches and saved searches. One benchmark runs all three fetches per keystroke
 * and the other the contact fetch alone, which shows how much of the whole the contacts take. Both
 * call store() first, which fills the store once for the whole program, and then read the rows
 * through the use-case object's fetched-results controller.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/DeviceDirectory.h"
#include "platform/objectstore/FetchedResultsController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryVCUseCases.h"
#include "search_ui/UserPrefManager.h"

namespace {

constexpr std::int64_t kUser = 1001;
constexpr int kContacts = 5000;
constexpr int kRecentSearches = 5000;
constexpr int kSavedSearches = 200;

class BenchAdapter final : public searchkit::KOSAuthAdapter {
 public:
  searchkit::KOSCurrentUser getCurrentUser() override {
    return searchkit::KOSCurrentUser(std::to_string(kUser), "asha@kelo.test", "Asha Rao", std::nullopt);
  }
};

// A saved store of 5,000 contacts, 5,000 recent searches (1,000 distinct) and 200 saved searches.
struct FilledStore {
  FilledStore() {
    searchkit::KeloSearchKit::reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<BenchAdapter>());
    const auto kit = searchkit::KeloSearchKit::sharedInstance();
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    // The list names three services, while every fourth saved search below is for jabbro, which is
    // not among them.
    searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "helpa"}, kUser);
    auto& context = *kit->coreDataStack()->context();
    for (int index = 0; index < kContacts; ++index) {
      const auto id = std::to_string(index);
      searchkit::UserContacts::make(100000 + index, "user" + id + "@kelo.test", "Name" + id, "Last" + id, "",
                                    index % 97, kUser, context);
    }
    for (int index = 0; index < kRecentSearches; ++index) {
      // The text repeats every 1,000 entries, so each one is stored five times with different
      // index values: "report 7" comes from 7, 1007, 2007, 3007 and 4007.
      searchkit::SearchHistory::make(-1, std::nullopt, 0, "report " + std::to_string(index % 1000), "all", index,
                                     kUser, context);
    }
    const char* services[] = {"all", "quillos", "helpa", "jabbro"};
    for (int index = 0; index < kSavedSearches; ++index) {
      searchkit::SavedSearches::make("saved report " + std::to_string(index), services[index % 4], "{}", index, kUser,
                                     context, std::nullopt);
    }
    context.save();
  }
  // Made before the constructor body runs, so the directory is in place when the kit is set up.
  // The static in store() keeps it until the program ends.
  platform::TemporaryDeviceDirectory device;
};

FilledStore& store() {
  static FilledStore filled;
  return filled;
}

// One keystroke: the contact, recent-search and saved-search fetches for the text.
void BM_KeystrokeFetches(benchmark::State& state, const std::string& text) {
  // Called for its effect: the first call fills the store, before the timed loop starts.
  store();
  searchkit::SearchQueryVCUseCases data;
  for (auto _ : state) {
    data.searchContacts(text, searchkit::SearchQueryVCUseCases::kCurrentLimit);
    data.searchHistory(text);
    data.searchSavedSearches(text);
    benchmark::DoNotOptimize(searchkit::SearchQueryVCUseCases::rowsOf(data.fetchedResultsController()));
  }
}
BENCHMARK_CAPTURE(BM_KeystrokeFetches, ShortText, std::string("re"))->Unit(benchmark::kMicrosecond);
// Eleven of the distinct recent searches hold this text, "report 99" and "report 990" to "report
// 999", which makes 55 stored rows.
BENCHMARK_CAPTURE(BM_KeystrokeFetches, LongerText, std::string("report 99"))->Unit(benchmark::kMicrosecond);

void BM_ContactsFetch(benchmark::State& state, const std::string& text) {
  store();
  searchkit::SearchQueryVCUseCases data;
  for (auto _ : state) {
    data.searchContacts(text, searchkit::SearchQueryVCUseCases::kCurrentLimit);
    benchmark::DoNotOptimize(searchkit::SearchQueryVCUseCases::rowsOf(data.fetchedResultsController()));
  }
}
BENCHMARK_CAPTURE(BM_ContactsFetch, ShortText, std::string("re"))->Unit(benchmark::kMicrosecond);
// Of the contacts only number 4999 bears this name, stored as "Name4999" with a capital, so this
// is the narrow case beside the short text.
BENCHMARK_CAPTURE(BM_ContactsFetch, LongerText, std::string("name4999"))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
