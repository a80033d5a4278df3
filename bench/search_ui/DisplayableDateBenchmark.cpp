/*
 * Measures how long DateUtils takes to turn timestamps into display text, once with its formatters
 * kept between calls and once with them reset before each call. Both benchmarks run the same body
 * over the same 10,000 seeded timestamps, after the clock, time zone and locale are fixed, so the
 * two figures differ by the reset and what it makes the next call rebuild.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "search_ui/Utils/DateUtils.h"

namespace {

constexpr std::size_t kTexts = 10'000;
// 14 November 2023, 22:13 UTC: the list's "now".
constexpr std::int64_t kNow = 1'700'000'000'000;
constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kDay = 24 * kHour;
constexpr unsigned kSeed = 27;

// A third each from today, earlier this year and earlier years, shuffled as results come.
std::vector<std::int64_t> mixedTimestamps() {
  std::mt19937_64 random(kSeed);
  // Now is 22:13 UTC and 23:13 in Berlin, so going back up to 20 hours stays on the same day in
  // both zones.
  std::uniform_int_distribution<std::int64_t> withinToday(0, 20 * kHour);
  // 300 days before 14 November is 18 January, still this year; the 400 days below reach October
  // of the year before.
  std::uniform_int_distribution<std::int64_t> earlierThisYear(2 * kDay, 300 * kDay);
  std::uniform_int_distribution<std::int64_t> earlierYears(400 * kDay, 3000 * kDay);
  std::vector<std::int64_t> stamps;
  stamps.reserve(kTexts);
  for (std::size_t index = 0; index < kTexts; ++index) {
    switch (index % 3) {
      case 0: stamps.push_back(kNow - withinToday(random)); break;
      case 1: stamps.push_back(kNow - earlierThisYear(random)); break;
      default: stamps.push_back(kNow - earlierYears(random)); break;
    }
  }
  std::shuffle(stamps.begin(), stamps.end(), random);
  return stamps;
}

void useFixedDevice() {
  platform::Clock::setCurrent(std::make_shared<platform::ManualClock>(kNow));
  platform::Locale::setCurrentTimeZone("Europe/Berlin");
  platform::Locale::setCurrentIdentifier("en_GB");
  // Comes last, so that no formatter made under earlier settings serves the timed calls.
  searchkit::DateUtils::resetCachedFormatters();
}

void displayableDates(benchmark::State& state, bool freshFormatter) {
  useFixedDevice();
  const auto stamps = mixedTimestamps();
  for (auto _ : state) {
    for (const auto stamp : stamps) {
      // Inside the timed loop, so the reset's own cost counts in the fresh-formatter figure.
      if (freshFormatter) searchkit::DateUtils::resetCachedFormatters();
      benchmark::DoNotOptimize(searchkit::DateUtils::getDisaplayableDate(stamp));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * stamps.size()));
  // Seconds per text; the console shows it in ns or us.
  state.counters["per_text"] = benchmark::Counter(static_cast<double>(stamps.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_DisplayableDateCachedFormatters(benchmark::State& state) { displayableDates(state, false); }
void BM_DisplayableDateFreshFormatter(benchmark::State& state) { displayableDates(state, true); }

}  // namespace

BENCHMARK(BM_DisplayableDateCachedFormatters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayableDateFreshFormatter)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
