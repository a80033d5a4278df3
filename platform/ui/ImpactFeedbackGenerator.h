#pragma once

namespace platform::ui {

enum class ImpactFeedbackStyle { light, medium, heavy, soft, rigid };

// A haptic tap; the device has no motor here, so each call is written to the HapticLog.
class ImpactFeedbackGenerator {
 public:
  explicit ImpactFeedbackGenerator(ImpactFeedbackStyle style = ImpactFeedbackStyle::medium) : style_(style) {}

  ImpactFeedbackStyle style() const { return style_; }
  void prepare();
  void impactOccurred();

 private:
  ImpactFeedbackStyle style_;
};

}  // namespace platform::ui
