#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace platform::ui {

class View;
class Label;
class Window;
class CoachMarksController;

// One mark of the overlay: it points at the centre of `view` and cuts out the view's plain
// rectangle; the bubble with an arrow holds the hint.
struct CoachMark {
  std::weak_ptr<View> view;
  std::string hintText;
  std::optional<std::string> nextText;
  double bodyWidth = 0;
  double cornerRadius = 0;
  std::optional<Color> bodyColor;
  std::optional<Color> arrowColor;
  std::optional<Font> hintFont;
  std::optional<Color> hintTextColor;
};

class CoachMarksDataSource {
 public:
  virtual ~CoachMarksDataSource() = default;
  virtual int numberOfCoachMarks(CoachMarksController& controller) = 0;
  virtual CoachMark coachMarkAt(CoachMarksController& controller, int index) = 0;
};

class CoachMarksDelegate {
 public:
  virtual ~CoachMarksDelegate() = default;
  virtual void didEnd(CoachMarksController& /*controller*/, bool /*skipped*/) {}
};

// An overlay that walks through marks over a screen, one at a time; a tap shows the next, and
// after the last (or a skip) it goes and tells its delegate. The overlay, with the mark's hint,
// shows in a window of its own over the screen's window, which stays key. The marks point at the
// screen: a screen presented over it in its window ends them at once, as `stop` does, and one
// already there when they start holds them back until it has gone. Main queue only.
class CoachMarksController {
 public:
  static constexpr const char* kOverlayIdentifier = "coachMarks";
  static constexpr const char* kHintIdentifier = "coachMarkHint";

  CoachMarksController() = default;
  CoachMarksController(const CoachMarksController&) = delete;
  CoachMarksController& operator=(const CoachMarksController&) = delete;
  ~CoachMarksController();

  std::weak_ptr<CoachMarksDataSource> dataSource;
  std::weak_ptr<CoachMarksDelegate> delegate;
  Color overlayColor = Color::rgba(0, 0, 0, 0.5);
  bool allowTouchInsideCutoutPath = false;
  bool overlayTakesTouches = true;

  // Starts over `view`'s window with the first mark; nothing when there are no marks, or when
  // `view` shows in no window by the next main-queue turn (its screen has gone). While a screen is presented over `view`'s
  // screen, the start waits for the last such screen to go; `stop`, or `view` leaving its window,
  // ends the wait. Shown, the marks go with `view` when a new root or a cover takes its window.
  void start(const std::shared_ptr<View>& view);
  bool isStarted() const { return current_.has_value(); }
  // The mark on show.
  std::optional<CoachMark> currentMark() const { return current_; }
  int currentIndex() const { return index_; }
  // The overlay while the marks show.
  std::shared_ptr<View> overlayView() const { return overlay_; }
  // A tap on the overlay.
  void next();
  void skip();
  // Ends the marks at once, without telling the delegate.
  void stop();

 private:
  void showMark(int index);
  void end(bool skipped);
  void showOverlay(const std::shared_ptr<View>& view);
  // Starts over `view` once no screen is presented over it.
  void startWhenUncovered(const std::shared_ptr<View>& view);
  void removeOverlay();

  std::optional<CoachMark> current_;
  int index_ = -1;
  std::shared_ptr<Window> window_;
  std::shared_ptr<View> overlay_;
  NotificationToken covered_;
  NotificationToken uncovered_;
  NotificationToken rootChanged_;
  // Set while a start waits for its view to show; dropped, the wait ends.
  std::shared_ptr<bool> pendingStart_;
  std::weak_ptr<Label> hint_;
};

}  // namespace platform::ui
