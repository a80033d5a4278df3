#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {
class ActivityIndicatorView;
class Layer;
}  // namespace platform::ui

namespace kanalytics {

// A small dark square with a spinner that covers the middle of the app's first window while the
// SDK is busy, and keeps that window from taking touches. Main thread only.
class KALoader : public platform::ui::View {
 public:
  // With its spinner inside; 100 x 100 points at the origin unless told.
  static std::shared_ptr<KALoader> make(platform::ui::Rect frame = {{0, 0}, {100, 100}});
  explicit KALoader(platform::ui::Rect frame);

  // Made on the first call.
  static std::shared_ptr<KALoader> sharedInstance();

  // Nothing while already shown, and nothing without a window.
  void displayLoadingView();
  void hideLoadingView();

  bool renderStatic() const { return renderStatic_; }
  // A static loader is never refreshed.
  void setRenderStatic(bool renderStatic);
  const platform::ui::Color& tint() const { return tint_; }
  void setTint(platform::ui::Color tint);
  const std::shared_ptr<platform::ui::Layer>& tintLayer() const { return tintLayer_; }
  const std::shared_ptr<platform::ui::ActivityIndicatorView>& indicator() const { return indicator_; }

  // Refreshes the background from `view`; no snapshot is drawn, so the square shows its dimming
  // layer and spinner only.
  void renderLayerWithView(const std::shared_ptr<platform::ui::View>& view);
  // The loaders directly inside `view` become transparent, or take `alpha` again.
  static void toggleBlurViewsInView(const std::shared_ptr<platform::ui::View>& view, bool hidden, double alpha);

  void willMoveToSuperview(const std::shared_ptr<platform::ui::View>& newSuperview) override;
  void didMoveToSuperview() override;

  // No shared loader, for tests.
  static void reset();

 private:
  bool renderStatic_ = false;
  platform::ui::Color tint_ = platform::ui::Color::black();
  std::shared_ptr<platform::ui::Layer> tintLayer_;
  std::shared_ptr<platform::ui::ActivityIndicatorView> indicator_;
};

}  // namespace kanalytics
