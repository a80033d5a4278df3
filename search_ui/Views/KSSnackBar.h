#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "search_ui/Utils/KSKeyBoardListener.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// Seconds a bar stays up.
enum class KSSnackBarAnimationDuration { Short, Long };
double rawValue(KSSnackBarAnimationDuration duration);
std::optional<KSSnackBarAnimationDuration> snackBarAnimationDurationFromRawValue(double seconds);

// The kit's transient message bar along the bottom of the key window, above the keyboard while it
// shows. A new bar hides the one before; bars are never queued, but while the window's root keeps
// the window (a lock) a bar waits until it lets go. Hidden bars stay in the window. Main queue only.
class KSSnackBar : public KSKeyBoardDelegate, public std::enable_shared_from_this<KSSnackBar> {
 public:
  // Makes a new bar for the key window once the window lets anything show, and hands it to `show`
  // to fill and show; nothing without a key window, since there is nowhere to show one.
  static void showWhenFree(std::function<void(KSSnackBar& bar)> show);
  // The newest bar.
  static std::shared_ptr<KSSnackBar> PreviousInst();
  // Forgets the newest bar, for tests.
  static void reset();

  void createWithText(const std::string& text);
  void createWithAction(const std::string& text, const std::string& actionTitle, std::function<void()> action);
  void animateSnackBar(double dismissTimerLength);
  void hideSnackbarView();
  void actionButtonPress();
  void rotate();
  void keyboardWillShow(platform::ui::Rect frame) override;
  void keyboardWillHide(platform::ui::Rect frame) override;

  platform::ui::Color backgroundColor = platform::ui::Color::rgba(50 / 255.0, 50 / 255.0, 50 / 255.0);
  platform::ui::Color textColor = platform::ui::Color::white();
  std::optional<platform::ui::Color> buttonColor = platform::ui::Color::rgba(96 / 255.0, 177 / 255.0, 119 / 255.0);
  platform::ui::Color buttonColorPressed = platform::ui::Color::white();
  KSSnackBarAnimationDuration animationDuration = KSSnackBarAnimationDuration::Short;
  double topInsect = 8;
  std::string bottomConstraintIdentifier = "KSSnackBarBottomConstraint";

  const std::shared_ptr<platform::ui::View>& snackbarView() const { return snackbarView_; }
  const std::shared_ptr<KSTitleLabel>& messageLabel() const { return messageLabel_; }
  const std::shared_ptr<platform::ui::Button>& actionButton() const { return actionButton_; }
  const std::shared_ptr<platform::ui::StackView>& stackView() const { return stackView_; }
  double bottomInsect() const { return bottomInsect_; }

  explicit KSSnackBar(std::shared_ptr<platform::ui::Window> keyWindow);

 private:
  // A new bar for the key window; none without a key window.
  static std::shared_ptr<KSSnackBar> make();
  void setUp();
  void placeInWindow();
  // Nothing lays a stack out on this platform: the message and the button take their places in the
  // stack here, the button at its end in its own width, where a finger finds it.
  void placeMessageAndButton();
  void scheduleDismissal(double seconds);
  void moveWithKeyboard(bool shown);

  double keyboardOnOffHeightVariation_ = 0;
  std::shared_ptr<platform::ui::Window> keyWindow_;
  std::shared_ptr<platform::ui::View> snackbarView_ = std::make_shared<platform::ui::View>();
  std::shared_ptr<KSTitleLabel> messageLabel_ = KSLabel::make<KSTitleLabel>();
  std::shared_ptr<platform::ui::Button> actionButton_ = std::make_shared<platform::ui::Button>();
  std::function<void()> action_;
  double bottomInsect_ = 8;
  std::shared_ptr<platform::ui::StackView> stackView_ = std::make_shared<platform::ui::StackView>();
  platform::NotificationToken rotation_;
};

}  // namespace searchkit
