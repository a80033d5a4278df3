#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/TextMatching.h"
#include "search_ui/Filters/FilterSearchUtil.h"

namespace {

constexpr std::size_t kOptions = 2'000;
constexpr unsigned kSeed = 34;

// Option names as folder, module and department lists hold them: Latin with accents (some
// decomposed), Greek, Cyrillic, Japanese and emoji, in mixed case.
std::vector<std::string> mixedScriptOptions() {
  const std::vector<std::string> stems = {
      "Marketing",     "Équipe Ventes", "Re\xCC\x81sume\xCC\x81s",
      "Straße Nord",   "ΛΟΓΙΣΤΙΚΉ",     "Πωλήσεις",
      "Бухгалтерия",   "Отдел кадров",  "東京オフィス",
      "営業部",        "Support 🎧",     "Projets Été",
      "İstanbul Şube", "Design",        "Customer Success",
      "Ærøskøbing",
  };
  std::mt19937 random(kSeed);
  std::uniform_int_distribution<std::size_t> pick(0, stems.size() - 1);
  std::vector<std::string> options;
  options.reserve(kOptions);
  for (std::size_t index = 0; index < kOptions; ++index) {
    options.push_back(stems[pick(random)] + " " + std::to_string(index));
  }
  return options;
}

// Each query as it grows one typed character at a time.
std::vector<std::string> keystrokes() {
  const std::vector<std::string> queries = {"market", "équipe", "résumé",  "πωλή",
                                            "отдел",  "東京オ", "SUPPORT", "1999"};
  std::vector<std::string> typed;
  for (const auto& query : queries) {
    for (const std::size_t end : platform::TextMatching::characterEnds(query))
      typed.push_back(query.substr(0, end));
  }
  return typed;
}

// One iteration is one keystroke: the section's options searched afresh from the full list.
void optionSearchPerKeystroke(benchmark::State& state) {
  const auto options = mixedScriptOptions();
  const auto typed = keystrokes();
  std::size_t next = 0;
  for (auto _ : state) {
    auto shown = searchkit::FilterSearchUtil::matchingOptions(options, typed[next]);
    benchmark::DoNotOptimize(shown);
    next = (next + 1) % typed.size();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("keystrokes over 2000 mixed-script options");
}

BENCHMARK(optionSearchPerKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
