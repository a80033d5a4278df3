#include <benchmark/benchmark.h>

#include <string>

#include "platform/net/URLRequest.h"
#include "search_ui/Callouts/CalloutURLProtocol.h"

namespace {

using platform::net::URLRequest;
using searchkit::CalloutURLProtocol;

constexpr const char* kTrustedImage = "https://tribo.kelo.test/circlo/nativeapi/viewImage?id=";
constexpr const char* kUntrustedImage = "https://search.kelo.test/circlo/nativeapi/viewImage?id=7";

// A new trusted image each time: the whole check, then the insertion. The set grows by every
// call, so the run has a fixed length.
void TrustedImageTaken(benchmark::State& state) {
  if (state.thread_index() == 0) CalloutURLProtocol::clearURLs();
  URLRequest request;
  const std::string prefix = kTrustedImage + std::to_string(state.thread_index()) + "-";
  std::size_t next = 0;
  for (auto _ : state) {
    request.setURL(prefix + std::to_string(next++));
    benchmark::DoNotOptimize(CalloutURLProtocol::canInitWithRequest(request));
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) CalloutURLProtocol::clearURLs();
}
BENCHMARK(TrustedImageTaken)->Iterations(100'000)->Threads(1)->Threads(8)->UseRealTime();

// The request every later image load of a callout makes: found in the set, refused.
void AlreadyTakenImage(benchmark::State& state) {
  const URLRequest request(kTrustedImage + std::string("taken"));
  CalloutURLProtocol::canInitWithRequest(request);
  for (auto _ : state) benchmark::DoNotOptimize(CalloutURLProtocol::canInitWithRequest(request));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AlreadyTakenImage)->Threads(1)->Threads(8)->UseRealTime();

// What every other request of the process pays: not in the set, then the host check fails.
void UntrustedRequest(benchmark::State& state) {
  const URLRequest request(kUntrustedImage);
  for (auto _ : state) benchmark::DoNotOptimize(CalloutURLProtocol::canInitWithRequest(request));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UntrustedRequest)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
