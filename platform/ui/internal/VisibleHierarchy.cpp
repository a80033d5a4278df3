/*
 * Answers what a person can see and touch in a window, and converts between dates and the text a
 * date wheel shows. Visibility rests on one test of a single view, which isShown applies up
 * through the superviews and walk applies on the way down. For touches, windows shown over the key
 * window count as part of the screen, and touchLandsIn builds on the presence, visibility and hit
 * tests here. No state is kept, so each answer holds for the hierarchy at the time of the call.
 */
#include "platform/ui/internal/VisibleHierarchy.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/GregorianCalendar.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Application.h"
#include "platform/ui/Cell.h"
#include "platform/ui/CellListView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Utf8.h"

namespace platform::ui {
namespace {

constexpr const char* kWheelDay = "d-M-yyyy";
// Digits that read alike on every phone.
constexpr const char* kWheelLocale = "en_US_POSIX";
constexpr double kDayMilliseconds = 86400000.0;

bool shownItself(const View& view) { return !view.isHidden() && view.alpha() >= VisibleHierarchy::kVisibleAlpha; }

}  // namespace

bool VisibleHierarchy::isShown(const View& view) {
  for (auto current = view.superview(); current; current = current->superview()) {
    if (!shownItself(*current)) return false;
  }
  return shownItself(view);
}

std::vector<std::shared_ptr<View>> VisibleHierarchy::layers(const Window& window) {
  auto layers = window.subviews();
  // Windows lying over the key window are counted with that window alone; another window answers
  // with just its own subviews.
  if (!window.isKeyWindow()) return layers;
  for (const auto& over : Application::shared().windowsOverKeyWindow()) {
    const auto more = over->subviews();
    layers.insert(layers.end(), more.begin(), more.end());
  }
  return layers;
}

bool VisibleHierarchy::isOnScreen(const View& view, const Window& keyWindow) {
  if (view.isDescendant(keyWindow)) return true;
  const auto windows = Application::shared().windowsOverKeyWindow();
  return std::any_of(windows.begin(), windows.end(), [&](const auto& over) { return view.isDescendant(*over); });
}

std::shared_ptr<View> VisibleHierarchy::hitTest(Window& keyWindow, Point point) {
  const auto windows = Application::shared().windowsOverKeyWindow();
  // Goes backwards because the list runs back to front: the front window gets the touch first, and
  // the key window is asked when none of them takes it.
  for (auto over = windows.rbegin(); over != windows.rend(); ++over) {
    if (auto hit = (*over)->hitTest(point)) return hit;
  }
  return keyWindow.hitTest(point);
}

ActionResult VisibleHierarchy::touchLandsIn(Window& keyWindow, const std::shared_ptr<View>& target,
                                            Point point, const std::string& name) {
  // The checks run from the broadest cause to the narrowest, so the message names the first reason
  // that applies: a hidden target is reported as hidden, not as covered by the view the touch
  // would reach instead.
  if (!target || !isOnScreen(*target, keyWindow))
    return ActionResult::failure(name + " is not in the key window");
  if (!isShown(*target)) return ActionResult::failure(name + " is hidden");
  const auto hit = hitTest(keyWindow, point);
  if (!hit) return ActionResult::failure(name + " does not take touches");
  if (!hit->isDescendant(*target)) return ActionResult::failure(name + " is covered by another view");
  return ActionResult::success();
}

Point VisibleHierarchy::placeOfBarItems(const View& bar) {
  const Rect frame = bar.frameInWindow();
  return {frame.midX(), frame.midY()};
}

Point VisibleHierarchy::placeOfTab(const TabBar& bar, std::size_t index) {
  const Rect frame = bar.frameInWindow();
  const auto count = bar.items().size();
  // An empty bar has no slots, and 0 avoids dividing by its count. For a bar 300 wide starting at
  // 0 with 3 tabs, index 1 lands at 1.5 * 100 = 150. The index is not checked against the count.
  const double slot = count == 0 ? 0 : frame.width() / static_cast<double>(count);
  return {frame.minX() + (static_cast<double>(index) + 0.5) * slot, frame.midY()};
}

bool VisibleHierarchy::walk(const std::shared_ptr<View>& root,
                            const std::function<bool(const std::shared_ptr<View>&)>& visit, bool shownOnly) {
  // A view left out answers true, so the walk goes on to its siblings; false is kept for a visit
  // that stopped it.
  if (!root || (shownOnly && !shownItself(*root))) return true;
  if (!visit(root)) return false;
  // Iterates over a copy, so a visit that adds or removes subviews of this view does not upset the
  // loop.
  auto subviews = root->subviews();
  for (const auto& subview : subviews) {
    if (!walk(subview, visit, shownOnly)) return false;
  }
  return true;
}

std::string VisibleHierarchy::shownText(const TextField& field) {
  if (field.text().empty()) return field.placeholder().value_or("");
  return field.isSecureTextEntry() ? Utf8::masked(field.text()) : field.text();
}

bool VisibleHierarchy::isBesideShownPage(const View& view) {
  std::vector<const View*> chain;
  for (const View* current = &view; current; current = current->superview().get()) chain.push_back(current);
  // From the window down, each view against the pagers around it.
  std::vector<Rect> pages;
  for (auto current = chain.rbegin(); current != chain.rend(); ++current) {
    const Rect frame = (*current)->frameInWindow();
    const bool beside = std::any_of(pages.begin(), pages.end(), [&](const Rect& page) { return !frame.intersects(page); });
    // An empty frame settles nothing, so the views further in still get their own test. With a
    // pager spanning x from 0 to 320, a view from 330 to 400 is beside the page.
    if (!frame.isEmpty() && beside) return true;
    const auto* pager = dynamic_cast<const ScrollView*>(*current);
    // Added after the pager's own test, so it is measured against the pagers around it but not
    // against itself, and the views inside it are measured against them all.
    if (pager && pager->isPagingEnabled()) pages.push_back(frame);
  }
  return false;
}

bool VisibleHierarchy::isInRow(const View& view) { return rowHolding(view) != nullptr; }

std::shared_ptr<View> VisibleHierarchy::rowHolding(const View& view) {
  for (const View* current = &view; current; current = current->superview().get()) {
    const auto* cell = dynamic_cast<const Cell*>(current);
    const auto list = cell ? std::dynamic_pointer_cast<CellListView>(cell->superview()) : nullptr;
    // A cell the list has no index path for is passed over and the climb goes on, so a header of a
    // list nested in another list's row still finds that outer row.
    if (!list || !list->indexPathOfCell(*cell)) continue;
    // The climb holds raw pointers, so the owning pointer to return is looked up among the list's
    // subviews.
    for (const auto& shown : list->subviews()) {
      if (shown.get() == cell) return shown;
    }
  }
  return nullptr;
}

std::string VisibleHierarchy::shownDate(std::int64_t date, DatePickerMode mode) {
  const char* pattern = mode == DatePickerMode::date ? kWheelDay
                        : mode == DatePickerMode::time ? "HH:mm"
                                                       : "d-M-yyyy HH:mm";
  return DateFormatter(pattern, kWheelLocale, Locale::currentTimeZone()).string(date);
}

std::optional<std::int64_t> VisibleHierarchy::dayAt(const std::string& text, std::int64_t keeping) {
  const auto day = DateFormatter(kWheelDay, kWheelLocale, Locale::currentTimeZone()).date(text);
  if (!day) return std::nullopt;
  // Whole days apart, whatever a change of daylight saving did to the hours between.
  const auto days = std::llround(static_cast<double>(GregorianCalendar::startOfDay(*day) -
                                                     GregorianCalendar::startOfDay(keeping)) /
                                 kDayMilliseconds);
  // Rounding absorbs a short or long day: 23 hours are 82800000 / 86400000, about 0.96, which
  // gives 1. Moving by calendar days, not by milliseconds, is what keeps the wall time.
  return GregorianCalendar::addingDays(days, keeping);
}

}  // namespace platform::ui
