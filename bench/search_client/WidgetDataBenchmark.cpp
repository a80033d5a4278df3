/*
 * Compares a bare JSON parse of a widget data reply with the whole read and with the building of
 * records alone. The three benchmarks share one reply and one parser, each built on first use.
 * main runs them through a reporter that prints the console table, keeps one time per benchmark
 * and, when all runs are done, divides each by the reply's size.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/search/SearchSeedData.h"
#include "search_client/Model/WidgetData/WidgetDataReplyParser.h"

namespace {

using nlohmann::json;

// Makes a reply of about 1 MB.
constexpr int kItemsPerService = 600;
constexpr double kBytesPerMB = 1024.0 * 1024.0;
constexpr double kNanosecondsPerMillisecond = 1e6;

const std::string& reply() {
  static const std::string body = localkelo::SearchSeedData::widgetData(kItemsPerService);
  return body;
}

const searchclient::WidgetDataReplyParser& parser() {
  static const searchclient::WidgetDataReplyParser instance(
      {{"quillos", "ledgr", "salix", "lorra", "tribo", "helpa", "website", "blastr", "rereverov", "billr",
        "staffa", "chartr", "vaulto"},
       {"1", "2", "3", "4", "5", "6"}});
  return instance;
}

void reportSize(benchmark::State& state) {
  state.counters["reply_MB"] = static_cast<double>(reply().size()) / kBytesPerMB;
}

void BareJSONParse(benchmark::State& state) {
  for (auto _ : state) {
    auto decoded = json::parse(reply());
    benchmark::DoNotOptimize(decoded);
  }
  reportSize(state);
}

// The whole reply handling on the main thread: from the bytes to the response.
void WholeParse(benchmark::State& state) {
  for (auto _ : state) {
    auto response = parser().widgetDataFrom(json::parse(reply()));
    benchmark::DoNotOptimize(response);
  }
  reportSize(state);
}

// The records alone, from JSON already parsed.
void RecordsOnly(benchmark::State& state) {
  // Parsed once before the loop and const, so each iteration starts from the same JSON.
  const auto decoded = json::parse(reply());
  for (auto _ : state) {
    auto response = parser().widgetDataFrom(decoded);
    benchmark::DoNotOptimize(response);
  }
  reportSize(state);
}

BENCHMARK(BareJSONParse)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeParse)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordsOnly)->Unit(benchmark::kMillisecond);

// The console's report, then milliseconds per megabyte of reply for each run.
class PerMegabyteReporter : public benchmark::ConsoleReporter {
 public:
  // Leaving out the colour option keeps escape codes out of the output.
  PerMegabyteReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      // With repetitions, the single runs are passed over and only their mean is kept; a run made
      // once counts itself.
      const bool counts =
          run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "mean";
      // The accumulated time is in seconds over all iterations: 2 s over 100 iterations gives
      // 20,000,000 ns. The adjusted time would come in the benchmark's display unit instead.
      if (counts) nanoseconds_[run.run_name.function_name] = run.real_accumulated_time * 1e9 / run.iterations;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    // A time of 12 ms on a 1.5 MB reply prints as 8.00 ms per MB.
    const double megabytes = static_cast<double>(reply().size()) / kBytesPerMB;
    for (const auto& [name, nanoseconds] : nanoseconds_)
      std::printf("%s: %.2f ms per MB\n", name.c_str(), nanoseconds / kNanosecondsPerMillisecond / megabytes);
  }

 private:
  std::map<std::string, double> nanoseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows, so a mistyped one is still here and ends the program
  // before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PerMegabyteReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
