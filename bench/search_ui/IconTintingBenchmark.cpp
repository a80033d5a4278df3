// What the results screen's icon pre-fill pays per icon, six times over: the 64³ colour cube
// (262,144 colour conversions) and one bundle icon recoloured through it.
#include <benchmark/benchmark.h>

#include "platform/ui/Image.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/KSHSVAndRGBColorConverter.h"

namespace {

using searchkit::KSHSVAndRGBColorConverter;

void BM_ColorCube(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KSHSVAndRGBColorConverter::colorCube(60, 205, 1.0f / 3));
}
BENCHMARK(BM_ColorCube)->Unit(benchmark::kMillisecond);

void BM_RecolourOneIcon(benchmark::State& state) {
  const auto icon = platform::ui::Image::named("searchsdk-helpa-contacts", searchkit::KeloSearchKit::frameworkBundle());
  for (auto _ : state)
    benchmark::DoNotOptimize(KSHSVAndRGBColorConverter::getHSVConvertedImageFor(icon, 60, 205, 1.0f / 3));
}
BENCHMARK(BM_RecolourOneIcon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
