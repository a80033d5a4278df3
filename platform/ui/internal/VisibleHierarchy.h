#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActionResult.h"
#include "platform/ui/Point.h"

namespace platform::ui {

class TabBar;
enum class DatePickerMode;
class TextField;
class View;
class Window;

// What a person can see of a window: layers back to front (the root screen, each presented
// screen's container, overlays, and for the key window what windows shown over it hold), and in
// each the views that are neither hidden nor transparent.
class VisibleHierarchy {
 public:
  // Below this opacity a view or colour is invisible, as the platform treats it.
  static constexpr double kVisibleAlpha = 0.01;

  // A view a person can see: shown (not hidden, not transparent) with every view above it.
  static bool isShown(const View& view);
  // The window's subviews, back to front; the key window's are followed by those of the windows
  // shown over it.
  static std::vector<std::shared_ptr<View>> layers(const Window& window);
  // Whether `view` is in the key window `keyWindow` or in a window shown over it.
  static bool isOnScreen(const View& view, const Window& keyWindow);
  // What a touch at `point` reaches: the windows shown over the key window take it first.
  static std::shared_ptr<View> hitTest(Window& keyWindow, Point point);
  // Success when a touch at `point` (in the window) lands on `target` or a view inside it; else why
  // not, naming it `name`. A bar's button items and tabs have no views of their own to aim at:
  // whatever else takes the touch at their place, even a view of the bar's own screen, keeps it from
  // them.
  static ActionResult touchLandsIn(Window& keyWindow, const std::shared_ptr<View>& target, Point point,
                                   const std::string& name);
  // Where a finger taps a bar's button items: the bar's middle.
  static Point placeOfBarItems(const View& bar);
  // Where a finger taps the tab at `index`: the middle of its share of the bar.
  static Point placeOfTab(const TabBar& bar, std::size_t index);
  // Visits `root` and the views inside it, depth first in subview order, leaving out hidden ones
  // (with what is inside them) when `shownOnly`; a visit that answers false stops the walk.
  // False when stopped.
  static bool walk(const std::shared_ptr<View>& root,
                   const std::function<bool(const std::shared_ptr<View>&)>& visit, bool shownOnly = true);
  // Whether `view` lies on a page its pager is not turned to, out of sight beside the page shown:
  // the view, or a view it lies in, has a size and shares no point with a paging scroll view
  // around it. A view without a size of its own is judged by the views around it.
  static bool isBesideShownPage(const View& view);
  // Whether `view` is the cell of a list's row or item or stands inside one, where a tap on it
  // selects that row; a section's header is none.
  static bool isInRow(const View& view);
  // The cell of that row or item; none outside every row.
  static std::shared_ptr<View> rowHolding(const View& view);
  // What a text field shows: its text (masked when secure), else its placeholder.
  static std::string shownText(const TextField& field);
  // What a date wheel in `mode` shows of `date`, in the device's zone: its day as "d-M-yyyy", with
  // the time ("HH:mm") where it shows one.
  static std::string shownDate(std::int64_t date, DatePickerMode mode);
  // The day `text` names ("d-M-yyyy"), at the wall time of `keeping`; absent for any other text.
  static std::optional<std::int64_t> dayAt(const std::string& text, std::int64_t keeping);
};

}  // namespace platform::ui
