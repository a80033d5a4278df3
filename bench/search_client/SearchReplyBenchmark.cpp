#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Model/Search/Results/ServiceBlockParser.h"

namespace {

using nlohmann::json;

constexpr std::size_t kReplyBytes = 5 * 1024 * 1024;
constexpr double kBytesPerMB = 1024.0 * 1024.0;

// The service blocks of every fixture reply, under their service keys.
std::vector<std::pair<std::string, json>> fixtureBlocks() {
  std::vector<std::pair<std::string, json>> blocks;
  for (const auto& entry : std::filesystem::directory_iterator(SEARCH_CLIENT_FIXTURES_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream file(entry.path());
    const auto fixture = json::parse(file);
    if (!fixture.contains("reply")) continue;
    for (const auto& [replyKey, block] : fixture.at("reply").items()) {
      const auto service = replyKey.substr(0, replyKey.find('_'));
      if (searchclient::ServiceBlockParser::forService(service)) blocks.emplace_back(service, block);
    }
  }
  return blocks;
}

// A reply of about 5 MB: the fixtures' blocks over and over, each time as further portals.
const std::string& largeReply() {
  static const std::string reply = [] {
    const auto blocks = fixtureBlocks();
    json results = json::object();
    std::size_t bytes = 0;
    for (int section = 0; bytes < kReplyBytes; ++section) {
      for (std::size_t row = 0; row < blocks.size() && bytes < kReplyBytes; ++row) {
        const auto& [service, block] = blocks[row];
        const auto replyKey = service + "_" + std::to_string(section) + "_" + std::to_string(row);
        results[replyKey] = block;
        // "key":block, as the compact dump writes it.
        bytes += replyKey.size() + 4 + block.dump().size();
      }
    }
    return json{{"results", results}}.dump();
  }();
  return reply;
}

void reportPerMB(benchmark::State& state) {
  const auto bytes = static_cast<double>(largeReply().size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(largeReply().size()));
  state.counters["reply_MB"] = bytes / kBytesPerMB;
  // Seconds per MB: the rate of megabytes, inverted.
  state.counters["time_per_MB"] = benchmark::Counter(
      bytes / kBytesPerMB, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BareJSONParse(benchmark::State& state) {
  const auto& reply = largeReply();
  for (auto _ : state) {
    auto decoded = json::parse(reply);
    benchmark::DoNotOptimize(decoded);
  }
  reportPerMB(state);
}

// What the search family does with a reply: decode it, then read every service's records.
void SearchReplyParse(benchmark::State& state) {
  const auto& reply = largeReply();
  for (auto _ : state) {
    const auto decoded = json::parse(reply);
    auto parsed = searchclient::SearchResults::searchResultsFromResponse("", decoded.at("results"));
    benchmark::DoNotOptimize(parsed);
  }
  reportPerMB(state);
}

// The records alone, from a reply decoded beforehand.
void RecordsFromDecodedReply(benchmark::State& state) {
  const auto decoded = json::parse(largeReply());
  for (auto _ : state) {
    auto parsed = searchclient::SearchResults::searchResultsFromResponse("", decoded.at("results"));
    benchmark::DoNotOptimize(parsed);
  }
  reportPerMB(state);
}

BENCHMARK(BareJSONParse)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchReplyParse)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordsFromDecodedReply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
