#pragma once

#include <memory>

#include "app/PVCustomView.h"

namespace platform::ui {
class Button;
}

namespace keyvant {

class PVNextButtonDelegate;

// The bar with one "next" button that a form puts above the keyboard; the tap goes to the
// delegate. Make it with `PVCustomView::make<PVNextButtonView>(frame)`.
class PVNextButtonView : public PVCustomView {
 public:
  static constexpr const char* kNibName = "PVNextButtonView";

  using PVCustomView::PVCustomView;

  // Registers the nib, phone and pad alike.
  static void registerNib();

  // Held weakly: the form that holds the bar is its delegate, and a strong hold would keep both.
  std::weak_ptr<PVNextButtonDelegate> delegate;

  std::shared_ptr<platform::ui::Button> buttonNext() const { return buttonNext_.lock(); }
  void setButtonNext(const std::shared_ptr<platform::ui::Button>& button) { buttonNext_ = button; }

  // The button's action: tells the delegate, when there is one.
  void nextButtonClicked();
  // A disabled button cannot be tapped.
  void setEnabled(bool enable);

 private:
  std::weak_ptr<platform::ui::Button> buttonNext_;
};

}  // namespace keyvant
