// The main of every test executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/BackgroundThreads.h"
#include "platform/net/NetworkRouting.h"
#include "tests/support/ProcessThreads.h"

namespace {

// Work a test left under way gets this long to end.
constexpr auto kStopLimit = std::chrono::seconds(30);

// A test process ends with its main thread alone: LeakSanitizer's check at exit stops every thread
// to read its stack, and a thread still running beside it can crash the check, failing a run whose
// tests passed. So the threads the platform keeps are stopped here, and any other still running is
// a failure that names it: a test or fixture that did not join what it started.
class MainThreadAloneAtTheEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    for (const auto& owner : platform::BackgroundThreads::stopAll(std::chrono::steady_clock::now() + kStopLimit)) {
      ADD_FAILURE() << "the " << owner << " still had work under way at the end of the tests";
    }
    const auto others = testsupport::threadsBesideMain();
    if (others.empty()) return;
    std::string list;
    for (const auto& thread : others) list += (list.empty() ? "" : ", ") + thread;
    ADD_FAILURE() << "threads still running at the end of the tests besides the main one: " << list;
  }
};

// The seconds each suite took in a recent run, from the file KEYVANT_SUITE_COSTS names: one suite a
// line, "NAME SECONDS".
std::map<std::string, double> suiteCosts() {
  std::map<std::string, double> costs;
  const char* file = std::getenv("KEYVANT_SUITE_COSTS");
  if (!file) return costs;
  std::ifstream lines(file);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    double seconds = 0;
    if (line.starts_with('#') || !(fields >> name >> seconds) || seconds < 0) continue;
    costs[name] = seconds;
  }
  return costs;
}

// One share of the work: a whole suite, or a run of its tests when the suite alone would outlast
// a shard.
struct Share {
  std::vector<std::string> patterns;
  double cost = 0;
};

// CTest runs an executable as GTEST_TOTAL_SHARDS processes. GoogleTest would deal its tests out in
// turn, as many to each process whatever they cost, and a suite's shared set-up would be made again
// in every process. Here each process takes whole suites by their cost in a recent run: the costliest
// first, each to the process with the least so far. A suite costlier than a process's fair share is
// cut into runs of tests near that share. Unknown suites cost their tests at the usual test's cost.
// Answers the filter of this shard's tests; absent when GoogleTest's own sharding stays (no shards
// asked for, a filter given, or no costs known).
std::optional<std::string> costShardFilter() {
  const char* total = std::getenv("GTEST_TOTAL_SHARDS");
  const char* index = std::getenv("GTEST_SHARD_INDEX");
  if (!total || !index || GTEST_FLAG_GET(filter) != "*") return std::nullopt;
  const int shards = std::atoi(total);
  const int shard = std::atoi(index);
  if (shards < 1 || shard < 0 || shard >= shards) return std::nullopt;

  const auto known = suiteCosts();
  if (known.empty()) return std::nullopt;
  const auto& tests = *::testing::UnitTest::GetInstance();
  double knownCost = 0;
  int knownTests = 0;
  for (int suite = 0; suite < tests.total_test_suite_count(); ++suite) {
    const auto* each = tests.GetTestSuite(suite);
    if (const auto found = known.find(each->name()); found != known.end()) {
      knownCost += found->second;
      knownTests += each->total_test_count();
    }
  }
  const double usualTest = knownTests > 0 ? knownCost / knownTests : 1;
  std::vector<std::pair<const ::testing::TestSuite*, double>> suites;
  double all = 0;
  for (int suite = 0; suite < tests.total_test_suite_count(); ++suite) {
    const auto* each = tests.GetTestSuite(suite);
    const auto found = known.find(each->name());
    const double cost = found != known.end() ? found->second : usualTest * each->total_test_count();
    suites.emplace_back(each, cost);
    all += cost;
  }
  const double fairShare = all / shards;
  std::vector<Share> shares;
  for (const auto& [suite, cost] : suites) {
    const int count = suite->total_test_count();
    const int runs = std::clamp(static_cast<int>(std::ceil(cost / fairShare)), 1, std::max(count, 1));
    if (runs == 1) {
      shares.push_back({{std::string(suite->name()) + ".*"}, cost});
      continue;
    }
    for (int run = 0; run < runs; ++run) shares.push_back({{}, cost / runs});
    for (int test = 0; test < count; ++test) {
      const auto* info = suite->GetTestInfo(test);
      shares[shares.size() - runs + test * runs / count].patterns.push_back(std::string(suite->name()) + "." +
                                                                            info->name());
    }
  }
  // Equal costs keep their order, so every process makes the same choice.
  std::stable_sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) { return a.cost > b.cost; });
  std::vector<double> load(static_cast<std::size_t>(shards), 0);
  std::string filter;
  for (const auto& share : shares) {
    const auto least = std::min_element(load.begin(), load.end()) - load.begin();
    load[static_cast<std::size_t>(least)] += share.cost;
    if (least != shard) continue;
    for (const auto& pattern : share.patterns) filter += (filter.empty() ? "" : ":") + pattern;
  }
  return filter.empty() ? "-*" : filter;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const auto filter = costShardFilter()) {
    GTEST_FLAG_SET(filter, *filter);
    ::unsetenv("GTEST_TOTAL_SHARDS");
    ::unsetenv("GTEST_SHARD_INDEX");
  }
  // Tests talk to the local servers only: a name none of them answers for is never looked up.
  platform::net::NetworkRouting::shared().reachRoutedHostsOnly();
  ::testing::AddGlobalTestEnvironment(new MainThreadAloneAtTheEnd);
  return RUN_ALL_TESTS();
}
