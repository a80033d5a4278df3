/*
 * Shows a coloured strip along the bottom of the screen for modes 0 and 2 and takes it away again
 * without the caller doing more. The work runs as a chain of delayed steps on the main queue:
 * wait, find the key window, let it choose the moment, slide the label in, then slide it out. No
 * state is kept between calls; the label lives through the closures that capture it, so each call
 * makes a strip of its own.
 */
#include "KAnalytics/common/KAWindowAlertView.h"

#include <chrono>
#include <memory>

#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kanalytics {

namespace {

using namespace std::chrono_literals;
using platform::ui::AffineTransform;
using platform::ui::View;

constexpr double kHeight = 25;
constexpr double kSlide = 20;
constexpr double kFade = 0.5;
constexpr auto kAppearAfter = 2s;
constexpr auto kStays = 3s;

// The label leaves its parent in the completion, once the fade is over; removing it earlier would
// cut the animation short.
void slideOut(const std::shared_ptr<platform::ui::Label>& label) {
  View::animate(
      kFade,
      [label] {
        label->setTransform(AffineTransform::translation(0, kSlide));
        label->setAlpha(0);
      },
      [label](bool) {
        label->removeFromSuperview();
        label->setTransform(AffineTransform::identity());
      });
}

// The mode's banner along the bottom of the window's root screen, for a while.
void showBanner(platform::ui::Window& window, const std::string& text, const platform::ui::Color& color) {
  const auto root = window.rootViewController();
  // A window without a root screen gets no strip, and nothing tries again later.
  if (!root) return;
  const auto screen = platform::ui::Application::shared().screenBounds();
  // On a screen 800 high the strip lies from 775 to 800.
  auto label = std::make_shared<platform::ui::Label>(
      platform::ui::Rect{{0, screen.size.height - kHeight}, {screen.size.width, kHeight}});
  label->setText(text);
  label->setTextAlignment(platform::ui::TextAlignment::center);
  label->setBackgroundColor(color);
  label->setTextColor(platform::ui::Color::rgba(0.96, 0.96, 0.96, 1));
  label->setFont(platform::ui::Font::systemFont(14));
  // Invisible and 20 lower is the starting state; it must be set before the animation, which runs
  // from here to the resting place.
  label->setAlpha(0);
  label->setTransform(AffineTransform::translation(0, kSlide));
  root->view()->addSubview(label);
  View::animate(kFade, [label] {
    label->setTransform(AffineTransform::identity());
    label->setAlpha(1);
  });
  // The 3 s count from the start of the slide in, so about 2.5 s remain at full strength. The
  // capture keeps the label alive until then.
  platform::DispatchQueue::main()->asyncAfter(kStays, [label] { slideOut(label); });
}

}  // namespace

void KAWindowAlertView::showAlert(std::int64_t mode) {
  if (mode == 0) showTestAlert(kDevelopmentMode, platform::ui::Color::rgba(0.12, 0.74, 0.82, 1));
  if (mode == 2) showTestAlert(kTestingMode, platform::ui::Color::rgba(0.99, 0.59, 0.15, 1));
}

void KAWindowAlertView::showTestAlert(const std::string& text, const platform::ui::Color& color) {
  platform::DispatchQueue::main()->asyncAfter(kAppearAfter, [text, color] {
    // The key window is looked up after the delay, so a window that became key meanwhile is the
    // one used; with none, nothing shows.
    if (const auto window = KAnalyticsUIApplication::keyWindow()) {
      window->showWhenFree(
          [text, color](platform::ui::Window& shownIn) { showBanner(shownIn, text, color); });
    }
  });
}

}  // namespace kanalytics
