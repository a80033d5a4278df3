/*
 * Builds a hidden panel of two labels over a retry button, then fills and reveals it on each
 * failure. The view owns its labels and button as subviews and keeps only weak references to the
 * labels.
 */
#include "app/LoadFailureView.h"

#include <utility>

#include "app/RoundedButton.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kFailureLineHeight = 24;
constexpr double kFailureButtonWidth = 160;
constexpr double kFailureButtonHeight = 40;

}  // namespace

LoadFailureView::LoadFailureView(ui::Rect frame) : ui::View(frame) {}

std::shared_ptr<LoadFailureView> LoadFailureView::make(ui::Rect frame) {
  auto failure = std::make_shared<LoadFailureView>(frame);
  const double width = frame.width();
  auto whatFailed = std::make_shared<ui::Label>(ui::Rect{0, 0, width, kFailureLineHeight});
  auto why = std::make_shared<ui::Label>(ui::Rect{0, kFailureLineHeight, width, 2 * kFailureLineHeight});
  why->setNumberOfLines(0);
  auto tryAgain = std::make_shared<RoundedButton>();
  // The labels take one and two lines, so the button starts at 3 * 24 + 8 = 80 and ends at 120,
  // which is kHeight.
  tryAgain->setFrame({0, 3 * kFailureLineHeight + 8, kFailureButtonWidth, kFailureButtonHeight});
  tryAgain->setTitle(Localized::string("Common_tryAgain"));
  // The button belongs to the view, so a strong capture here would keep both alive for ever.
  tryAgain->addAction(
      [weak = std::weak_ptr(failure)](ui::Control&) {
        const auto shown = weak.lock();
        if (!shown) return;
        // Hidden before the retry runs, so that a retry failing at once can show the view again.
        shown->setHidden(true);
        // Runs a copy, because the retry may call show(), which replaces retry_.
        if (const auto retry = shown->retry_) retry();
      },
      ui::ControlEvent::touchUpInside);
  failure->addSubview(whatFailed);
  failure->addSubview(why);
  failure->addSubview(tryAgain);
  failure->whatFailed_ = whatFailed;
  failure->why_ = why;
  failure->setHidden(true);
  return failure;
}

void LoadFailureView::show(const std::string& whatFailed, const std::string& why, std::function<void()> retry) {
  if (const auto label = whatFailed_.lock()) label->setText(whatFailed);
  if (const auto label = why_.lock()) label->setText(why);
  retry_ = std::move(retry);
  setHidden(false);
}

}  // namespace keyvant
