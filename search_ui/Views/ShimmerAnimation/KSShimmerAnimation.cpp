/*
 * Shows a shimmer on a view by laying two named layers over it, a flat base and a gradient that
 * slides across without end. No list of running views is consulted: stop finds the layers by name
 * among the view's sublayers, so both helpers must use the same name constants. animate leads to
 * either helper and ignores a null view.
 */
#include "search_ui/Views/ShimmerAnimation/KSShimmerAnimation.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "search_ui/KSDynamicColor.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr const char* kColorLayer = "colorLayer";
constexpr const char* kLoaderLayer = "loaderLayer";
constexpr const char* kAnimationKey = "smartLoader";
constexpr double kSweepSeconds = 1.2;

// The colour as the current appearance shows it, so a started shimmer keeps it.
ui::Color fixed(const KSDynamicColor& pair) {
  return KSDynamicResolved(pair).resolved(ui::Application::shared().traitCollection());
}

void stop(ui::View& view) {
  // A copy: removing a layer changes the list being walked.
  const std::vector<std::shared_ptr<ui::Layer>> sublayers = view.layer().sublayers();
  for (const auto& layer : sublayers) {
    if (layer->name == kColorLayer || layer->name == kLoaderLayer) layer->removeFromSuperlayer();
  }
}

void start(ui::View& view) {
  const auto base = fixed(KSDynamicColor(ui::Color::withWhite(0.9), ui::Color::withWhite(1.0 / 3.0)));
  const auto band = fixed(KSDynamicColor(ui::Color::withWhite(0.98), ui::Color::withWhite(0.5)));
  // The layers keep this frame when the view is resized, so the view should have its size before
  // the shimmer starts, and a later resize needs another start.
  const ui::Rect frame(0, 0, view.bounds().width(), view.bounds().height());

  // A reused placeholder is started again without a stop; without this each reuse would stack
  // another pair of layers.
  stop(view);

  auto colorLayer = std::make_shared<ui::Layer>();
  colorLayer->backgroundColor = base;
  colorLayer->name = kColorLayer;
  colorLayer->frame = frame;
  view.layer().addSublayer(colorLayer);
  view.setAutoresizesSubviews(true);
  // The gradient moves a full width beyond either side, and clipping hides it there.
  view.setClipsToBounds(true);

  auto loaderLayer = std::make_shared<ui::GradientLayer>();
  loaderLayer->colors = {base, band, base};
  loaderLayer->locations = {0, 0.4, 0.8, 1};
  loaderLayer->startPoint = {0, 0.5};
  loaderLayer->endPoint = {1, 0.5};
  loaderLayer->name = kLoaderLayer;
  loaderLayer->frame = frame;
  view.layer().addSublayer(loaderLayer);

  // In a 200-point view the gradient slides from -200 to 200, entering from the left and leaving
  // on the right.
  const double width = view.frame().width();
  loaderLayer->addAnimation(
      ui::BasicAnimation{
          .keyPath = "transform.translation.x",
          .fromValue = -width,
          .toValue = width,
          .duration = kSweepSeconds,
          .repeatCount = std::numeric_limits<double>::infinity(),
          .byValue = std::nullopt,
          .speed = 1,
      },
      kAnimationKey);
}

}  // namespace

void KSShimmerAnimation::animate(const std::shared_ptr<ui::View>& view, bool start) {
  if (!view) return;
  if (start) {
    // The bool parameter hides the function of the same name, so the call has to be qualified.
    searchkit::start(*view);
  } else {
    stop(*view);
  }
}

}  // namespace searchkit
