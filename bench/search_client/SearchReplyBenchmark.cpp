#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "localkelo/search/SearchSeedData.h"
#include "platform/foundation/BoundedJSON.h"
#include "search_client/Config/SearchClientKitErrorListener.h"
#include "search_client/Config/SearchClientKitEventListeners.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Utils/JSONKeyOrder.h"

namespace {

using nlohmann::json;

constexpr const char* kQuery = "budget";
constexpr const char* kBareParse = "BareJSONParse";
constexpr const char* kWholeRead = "DecodeParseAndRecords";
// zlib's window size, plus the flags for a gzip wrapper: 16 writes one, 32 reads either wrapper.
constexpr int kGzipWriteWindowBits = 15 + 16;
constexpr int kGzipReadWindowBits = 15 + 32;
constexpr int kMemoryLevel = 8;
constexpr double kBytesPerKB = 1024.0;

// The host's listener, as the app installs one: every event counted, none expected from this page.
class CountingErrorListener final : public searchclient::SearchClientKitErrorListener {
 public:
  void invalidSearchResponse(const std::string&) override { ++events; }
  void jsonDeserializationFailed() override { ++events; }
  void invalidWidgetData(const std::string&, const std::string&) override { ++events; }
  void failedToParseSpecificSearchResult(const std::string&) override { ++events; }
  void invalidCalloutResponse(const std::string&) override { ++events; }
  void networkRequestFailed(std::int64_t) override { ++events; }
  void invalidWidgetDataResponse() override { ++events; }

  std::int64_t events = 0;
};

std::string gzip(const std::string& bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWriteWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip: cannot start compressing");
  }
  std::string compressed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  const int result = deflate(&stream, Z_FINISH);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gzip: compression failed");
  return compressed;
}

// What the client's HTTP stack does with a gzip body: inflated piece by piece as it arrives, into
// a body of unknown size.
std::string gunzip(const std::string& compressed) {
  z_stream stream{};
  if (inflateInit2(&stream, kGzipReadWindowBits) != Z_OK) throw std::runtime_error("gunzip: cannot start");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());
  std::string body;
  char piece[16 * 1024];
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(piece);
    stream.avail_out = sizeof piece;
    result = inflate(&stream, Z_NO_FLUSH);
    body.append(piece, sizeof piece - stream.avail_out);
  }
  inflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("gunzip: the body is no gzip");
  return body;
}

const std::string& page() {
  static const std::string body = localkelo::SearchSeedData::resultPage(kQuery);
  return body;
}

const std::string& compressedPage() {
  static const std::string body = gzip(page());
  return body;
}

void reportSizes(benchmark::State& state) {
  state.counters["page_KB"] = static_cast<double>(page().size()) / kBytesPerKB;
  state.counters["gzip_KB"] = static_cast<double>(compressedPage().size()) / kBytesPerKB;
}

void BareJSONParse(benchmark::State& state) {
  for (auto _ : state) {
    auto decoded = json::parse(page());
    benchmark::DoNotOptimize(decoded);
  }
  reportSizes(state);
}

void GzipDecode(benchmark::State& state) {
  for (auto _ : state) {
    auto body = gunzip(compressedPage());
    benchmark::DoNotOptimize(body);
  }
  reportSizes(state);
}

// From the compressed body to the records the results list shows, as the transport reads a reply
// (the depth-bound parse, then the customer-relationship columns put in the text's order), with the
// app's error listener set.
void DecodeParseAndRecords(benchmark::State& state) {
  auto listener = std::make_shared<CountingErrorListener>();
  auto listeners = std::make_shared<searchclient::SearchClientKitEventListeners>();
  listeners->setErrorListener(listener);
  searchclient::KeloSearchClientKit::sharedInstance()->setSearchClientKitEventListeners(listeners);
  for (auto _ : state) {
    const auto body = gunzip(compressedPage());
    auto decoded = platform::BoundedJSON::parse(body);
    searchclient::JSONKeyOrder::keepOrderOf(decoded, body,
                                            searchclient::SalixResultsMetaData::kDataTypeColumnsKey);
    auto parsed = searchclient::SearchResults::searchResultsFromResponse(kQuery, decoded.at("results"));
    benchmark::DoNotOptimize(parsed);
  }
  searchclient::KeloSearchClientKit::sharedInstance()->setSearchClientKitEventListeners(nullptr);
  reportSizes(state);
  state.counters["listener_events"] = static_cast<double>(listener->events);
}

BENCHMARK(BareJSONParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(GzipDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecodeParseAndRecords)->Unit(benchmark::kMicrosecond);

// The console's report, then how many bare parses the whole read of a page costs: from the single
// run of each, or from the means of repeated runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Plain text: the report usually ends up in a log.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      const bool counts =
          run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "mean";
      if (counts) realTimes_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto bare = realTimes_.find(kBareParse);
    const auto whole = realTimes_.find(kWholeRead);
    if (bare == realTimes_.end() || whole == realTimes_.end()) return;
    std::printf("%s / %s = %.2f\n", kWholeRead, kBareParse, whole->second / bare->second);
  }

 private:
  std::map<std::string, double> realTimes_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
