/*
 * Builds, shows and hides the message bar. showWhenFree waits for the window, then make creates a
 * bar, sends the previous one away and records the new one; the caller fills it with one of the
 * create methods and calls animateSnackBar, whose timer ends in hideSnackbarView. The create call
 * has to come first, because the slide returns to the place it gave the bar. Keyboard events shift
 * the same frame through moveWithKeyboard, which finds the bottom constraint by its identifier.
 */
#include "search_ui/Views/KSSnackBar.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/LabelExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kShortSeconds = 3;
constexpr double kLongSeconds = 5;
constexpr double kMinimumInset = 8;
constexpr double kTextSize = 15;
constexpr double kSlideDuration = 0.4;
constexpr double kKeyboardDuration = 0.3;
constexpr double kStackHeight = 35;
constexpr double kStackWidth = 300;
constexpr double kStackSpacing = 8;
constexpr double kLeftInset = 16;
constexpr double kRightInset = 20;
constexpr double kRequiredLow = 999;
constexpr double kHuggingLow = 249;
constexpr int kMaxLines = 3;
constexpr int kSafeAreaSystem = 11;

// A strong reference: the newest bar lives on after it is hidden, until another replaces it or
// reset() clears the slot.
std::shared_ptr<KSSnackBar>& previousInstance() {
  static std::shared_ptr<KSSnackBar> previous;
  return previous;
}

void setY(ui::View& view, double y) {
  auto frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

}  // namespace

double rawValue(KSSnackBarAnimationDuration duration) {
  return duration == KSSnackBarAnimationDuration::Long ? kLongSeconds : kShortSeconds;
}

// Exact comparison is enough here because 3 and 5 have exact double values. Anything else, such as
// 4, gives no duration.
std::optional<KSSnackBarAnimationDuration> snackBarAnimationDurationFromRawValue(double seconds) {
  if (seconds == kShortSeconds) return KSSnackBarAnimationDuration::Short;
  if (seconds == kLongSeconds) return KSSnackBarAnimationDuration::Long;
  return std::nullopt;
}

// The window must not be null, which make() checks. A safe area of 34 gives a bottom inset of 34
// and one of 0 gives 8; older systems keep the default of 8. The body reads the member because the
// parameter has been moved from.
KSSnackBar::KSSnackBar(std::shared_ptr<ui::Window> keyWindow) : keyWindow_(std::move(keyWindow)) {
  if (ui::SystemVersion::isAtLeast(kSafeAreaSystem))
    bottomInsect_ = std::max(keyWindow_->safeAreaInsets().bottom, kMinimumInset);
}

std::shared_ptr<KSSnackBar> KSSnackBar::make() {
  auto window = ui::Application::shared().keyWindow();
  if (!window) return nullptr;
  auto bar = std::make_shared<KSSnackBar>(std::move(window));
  // The old bar is captured by value, as the slot is overwritten on the next line while the hiding
  // may still be queued.
  if (auto previous = previousInstance()) performUIUpdatesOnMain([previous] { previous->hideSnackbarView(); });
  previousInstance() = bar;
  // Kept out of the constructor because it calls shared_from_this, which works only once a
  // shared_ptr owns the bar.
  bar->setUp();
  return bar;
}

void KSSnackBar::showWhenFree(std::function<void(KSSnackBar& bar)> show) {
  const auto window = ui::Application::shared().keyWindow();
  if (!window) return;
  window->showWhenFree([show = std::move(show)](ui::Window&) {
    // The key window is looked up again by make(), so `show` is not called if there is none by
    // then.
    if (const auto bar = make()) show(*bar);
  });
}

std::shared_ptr<KSSnackBar> KSSnackBar::PreviousInst() { return previousInstance(); }

void KSSnackBar::reset() { previousInstance().reset(); }

void KSSnackBar::setUp() {
  // Overrides the size and colour the label took from the theme when it was made.
  customFontScaleFactor(*messageLabel_, messageLabel_->font().withSize(kTextSize));
  messageLabel_->setNumberOfLines(kMaxLines);
  messageLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  messageLabel_->setTextColor(textColor);
  snackbarView_->setBackgroundColor(backgroundColor);

  actionButton_->setContentHorizontalAlignment(ui::Button::ContentHorizontalAlignment::right);
  const auto titleFont = actionButton_->titleFont().value_or(ui::Font::systemFont(kTextSize)).withSize(kTextSize);
  const auto descriptor = titleFont.fontDescriptor();
  const auto bold = descriptor.withSymbolicTraits({true});
  // A font without a bold variant yields no descriptor, and the regular one is used.
  actionButton_->setTitleFont(bold ? ui::Font::withDescriptor(*bold, 0) : titleFont);

  KSKeyBoardListener::shared().setDelegate(shared_from_this());
  rotation_ = platform::NotificationCenter::defaultCenter().addObserver(
      ui::Application::kDeviceOrientationDidChangeNotification, nullptr,
      [weak = weak_from_this()](const platform::Notification&) {
        if (const auto bar = weak.lock()) bar->rotate();
      });
}

// Reads the stack's height, so the stack must have its final size first. With a window 812 high, a
// stack of 35 and an inset of 34, the bar is 34 + 8 + 35 = 77 high and starts at 735.
void KSSnackBar::placeInWindow() {
  const auto window = keyWindow_->bounds();
  const double stackHeight = stackView_->frame().height();
  snackbarView_->setFrame({0, window.height() - stackHeight - (bottomInsect_ + kMinimumInset), window.width(),
                           bottomInsect_ + kMinimumInset + stackHeight});
  keyWindow_->addSubview(snackbarView_);
}

void KSSnackBar::createWithText(const std::string& text) {
  stackView_->setAlignment(ui::StackView::Alignment::leading);
  stackView_->setAxis(ui::View::Axis::vertical);
  messageLabel_->setText(text);
  stackView_->addArrangedSubview(messageLabel_);
  snackbarView_->addSubview(stackView_);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  placeInWindow();
}

void KSSnackBar::createWithAction(const std::string& text, const std::string& actionTitle,
                                  std::function<void()> action) {
  action_ = std::move(action);
  auto frame = stackView_->frame();
  frame.size = {kStackWidth, kStackHeight};
  stackView_->setFrame(frame);
  stackView_->setAlignment(ui::StackView::Alignment::center);
  stackView_->setDistribution(ui::StackView::Distribution::fillProportionally);
  stackView_->setAxis(ui::View::Axis::horizontal);
  stackView_->setSpacing(kStackSpacing);

  messageLabel_->setNumberOfLines(kMaxLines);
  messageLabel_->setText(text);
  stackView_->addArrangedSubview(messageLabel_);

  actionButton_->setTitleColor(buttonColor, ui::ControlState::normal);
  actionButton_->setTitleColor(buttonColorPressed, ui::ControlState::highlighted);
  actionButton_->setTitle(actionTitle, ui::ControlState::normal);
  actionButton_->addTarget(shared_from_this(), &KSSnackBar::actionButtonPress, ui::ControlEvent::touchUpInside);
  snackbarView_->addSubview(actionButton_);
  actionButton_->setContentCompressionResistancePriority(kRequiredLow, ui::View::Axis::horizontal);
  messageLabel_->setContentCompressionResistancePriority(kRequiredLow, ui::View::Axis::vertical);
  messageLabel_->setContentHuggingPriority(kHuggingLow, ui::View::Axis::vertical);

  stackView_->addArrangedSubview(actionButton_);
  snackbarView_->addSubview(stackView_);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);

  // The constant is negative because the stack ends above the bar's bottom edge. The identifier is
  // how moveWithKeyboard finds this constraint again; bars made by createWithText have none.
  auto bottom = stackView_->bottomAnchor().constraintEqualTo(snackbarView_->bottomAnchor(), -bottomInsect_);
  bottom->setIdentifier(bottomConstraintIdentifier);
  snackbarView_->addConstraint(bottom);
  snackbarView_->addConstraint(stackView_->topAnchor().constraintEqualTo(snackbarView_->topAnchor(), kMinimumInset));
  snackbarView_->addConstraint(stackView_->leftAnchor().constraintEqualTo(snackbarView_->leftAnchor(), kLeftInset));
  snackbarView_->addConstraint(
      stackView_->rightAnchor().constraintEqualTo(snackbarView_->rightAnchor(), -kRightInset));

  const auto label = messageLabel_->intrinsicContentSize();
  const auto button = actionButton_->intrinsicContentSize();
  // A label 300 wide and a button 60 wide need 300 + 60 + 8 + 16 + 20 = 404. In a window of 375
  // that is ceil(404 / 375) = 2 lines, so the stack becomes twice as high as the taller of the
  // two.
  const double needed = label.width + button.width + stackView_->spacing() + kLeftInset + kRightInset;
  const double windowWidth = keyWindow_->bounds().width();
  if (windowWidth < needed) {
    const double lines = std::ceil(needed / windowWidth);
    auto grown = stackView_->frame();
    grown.size.height = std::max(label.height, button.height) * lines;
    stackView_->setFrame(grown);
  }
  // Follows the growth above, since both views take the stack's height, and placeInWindow then
  // sizes the bar from it.
  placeMessageAndButton();
  placeInWindow();
}

void KSSnackBar::placeMessageAndButton() {
  const auto stack = stackView_->bounds();
  // In a stack 300 wide a button of 60 starts at 240 and leaves the message 300 - 60 - 8 = 232. A
  // button wider than the stack is cut to its width, and the message gets 0 rather than a negative
  // width.
  const double buttonWidth = std::min(actionButton_->intrinsicContentSize().width, stack.width());
  actionButton_->setFrame({stack.width() - buttonWidth, 0, buttonWidth, stack.height()});
  messageLabel_->setFrame(
      {0, 0, std::max(0.0, stack.width() - buttonWidth - stackView_->spacing()), stack.height()});
}

void KSSnackBar::scheduleDismissal(double seconds) {
  // The timer holds the bar until it fires.
  platform::Timer::scheduledTimer(std::chrono::milliseconds(std::lround(seconds * 1000)), false,
                                  [bar = shared_from_this()](platform::Timer&) { bar->hideSnackbarView(); });
}

void KSSnackBar::animateSnackBar(double dismissTimerLength) {
  // With the keyboard up the bar goes straight to its place above it, without the slide from the
  // bottom edge, and its time starts at once.
  if (KSKeyBoardListener::shared().isKeyBoardOn()) {
    keyboardWillShow(KSKeyBoardListener::shared().keyboardFrame());
    scheduleDismissal(dismissTimerLength);
    return;
  }
  performUIUpdatesOnMain([bar = shared_from_this(), dismissTimerLength] {
    // The final place is saved before the bar is moved below the window, so the animation can
    // bring it back, for example from 812 to 735. The timer starts when the slide ends, so the
    // slide does not use up display time.
    const double shownAt = bar->snackbarView_->frame().minY();
    setY(*bar->snackbarView_, bar->keyWindow_->bounds().height());
    ui::View::animate(
        kSlideDuration, [bar, shownAt] { setY(*bar->snackbarView_, shownAt); },
        [bar, dismissTimerLength](bool) { bar->scheduleDismissal(dismissTimerLength); });
  });
}

void KSSnackBar::hideSnackbarView() {
  performUIUpdatesOnMain([bar = shared_from_this()] {
    ui::View::animate(
        kSlideDuration,
        [bar] {
          const double keyboard =
              ui::Keyboard::isShown() ? KSKeyBoardListener::shared().keyboardFrame().height() : 0;
          // Ends at the keyboard's top edge if it is shown, otherwise at the window's bottom. The
          // completion only hides the view, which stays a subview.
          setY(*bar->snackbarView_, bar->keyWindow_->bounds().height() - keyboard);
        },
        [bar](bool) { bar->snackbarView_->setHidden(true); });
  });
}

void KSSnackBar::actionButtonPress() {
  // The handler may be empty; the bar hides either way, after the handler returns.
  if (action_) action_();
  hideSnackbarView();
}

void KSSnackBar::rotate() {
  // Keeps the bar's height, stretches it to the new width and sets it against the bottom edge.
  const auto window = keyWindow_->bounds();
  const double height = snackbarView_->frame().height();
  snackbarView_->setFrame({0, window.height() - height, window.width(), height});
  actionButton_->setFrame({window.width() * 0.73, 0, window.width() * 0.25, height});
}

void KSSnackBar::keyboardWillShow(ui::Rect) { moveWithKeyboard(true); }

void KSSnackBar::keyboardWillHide(ui::Rect) { moveWithKeyboard(false); }

void KSSnackBar::moveWithKeyboard(bool shown) {
  ui::View::animate(kKeyboardDuration, [bar = shared_from_this(), shown] {
    // The part of the inset beyond the minimum, which is dropped while the keyboard shows: 34 - 8
    // = 26, or 0 where the inset is 8 already.
    bar->keyboardOnOffHeightVariation_ = std::fabs(bar->bottomInsect_ - kMinimumInset);
    double inset = 0;
    for (const auto& constraint : bar->snackbarView_->constraints()) {
      if (constraint->identifier() != bar->bottomConstraintIdentifier) continue;
      const double current = std::fabs(constraint->constant());
      const double moved = shown ? current - bar->keyboardOnOffHeightVariation_
                                 : current + bar->keyboardOnOffHeightVariation_;
      // Showing takes 34 to 34 - 26 = 8 and hiding takes 8 back to 34. The minimum stops a hide
      // without a show before it from growing the inset: 34 + 26 = 60 is cut to 34.
      inset = std::min(bar->bottomInsect_, std::fabs(moved));
      constraint->setConstant(-inset);
      break;
    }
    const double stackHeight = bar->stackView_->frame().height();
    auto frame = bar->snackbarView_->frame();
    frame.size.height = inset + stackHeight + kMinimumInset;
    bar->snackbarView_->setFrame(frame);
    ui::View::animate(kKeyboardDuration, [bar, shown, inset, stackHeight] {
      const double keyboard = shown ? KSKeyBoardListener::shared().keyboardFrame().height() : 0;
      // For a window of 812, a stack of 35 and a keyboard of 300, showing gives 812 - (8 + 35 +
      // 300 + 8) = 461. Hiding gives 812 - (34 + 35 + 0 + 8) = 735, the place placeInWindow chose.
      setY(*bar->snackbarView_,
           bar->keyWindow_->bounds().height() - (inset + stackHeight + keyboard + kMinimumInset));
    });
  });
}

}  // namespace searchkit
