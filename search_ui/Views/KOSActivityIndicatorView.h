#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace searchkit {

// The kit's busy indicator: four coloured dots that shrink and grow back in turn, built from
// layers. Created hidden; main queue only.
class KOSActivityIndicatorView : public platform::ui::View {
 public:
  static constexpr double DEFAULT_PADDING = 4.0;
  static constexpr platform::ui::Size DEFAULT_SIZE{60, 60};

  // Centred on the container's `center`, taken as a point inside the container, and added to it.
  static std::shared_ptr<KOSActivityIndicatorView> make(platform::ui::Rect frame,
                                                         const std::shared_ptr<platform::ui::View>& containerView);

  explicit KOSActivityIndicatorView(platform::ui::Rect frame);

  // One per dot; a shorter array repeats from its start.
  std::vector<platform::ui::Color> color;
  double padding = DEFAULT_PADDING;
  bool isAnimating() const { return isAnimating_; }
  bool animating() const { return isAnimating_; }

  // Rebuilds the dots each time, without a guard.
  void startAnimating();
  // Runs on a later main-queue turn, so it also undoes a start made in the same turn.
  void stopAnimating();

  platform::ui::Size intrinsicContentSize() const override { return bounds().size; }
  void setBounds(platform::ui::Rect bounds) override;

  void setUpAnimation(platform::ui::Layer& layer, platform::ui::Size size,
                      const std::vector<platform::ui::Color>& colors);
  static std::shared_ptr<platform::ui::ShapeLayer> CirclelayerWith(platform::ui::Size size,
                                                                    const platform::ui::Color& color);

 private:
  void setUpAnimation();

  bool isAnimating_ = false;
};

}  // namespace searchkit
