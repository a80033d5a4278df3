#include "platform/ui/internal/VisibleHierarchy.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Utf8.h"

namespace platform::ui {
namespace {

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
  for (auto over = windows.rbegin(); over != windows.rend(); ++over) {
    if (auto hit = (*over)->hitTest(point)) return hit;
  }
  return keyWindow.hitTest(point);
}

ActionResult VisibleHierarchy::touchLandsIn(Window& keyWindow, const std::shared_ptr<View>& target,
                                            Point point, const std::string& name) {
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
  const double slot = count == 0 ? 0 : frame.width() / static_cast<double>(count);
  return {frame.minX() + (static_cast<double>(index) + 0.5) * slot, frame.midY()};
}

bool VisibleHierarchy::walk(const std::shared_ptr<View>& root,
                            const std::function<bool(const std::shared_ptr<View>&)>& visit, bool shownOnly) {
  if (!root || (shownOnly && !shownItself(*root))) return true;
  if (!visit(root)) return false;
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

}  // namespace platform::ui
