#include "platform/ui/ScreenDriver.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/CellListView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Utf8.h"
#include "platform/ui/internal/VisibleHierarchy.h"

namespace platform::ui {
namespace {

// A bound on the turns run after an action, so that work that keeps queueing work cannot hang a test.
constexpr int kMaxSettleTurns = 1000;

constexpr ViewQuery::Kind kKindsOfAny[] = {ViewQuery::Kind::accessibilityIdentifier, ViewQuery::Kind::outlet,
                                           ViewQuery::Kind::title, ViewQuery::Kind::text, ViewQuery::Kind::image};

bool matches(const View& view, ViewQuery::Kind kind, const std::string& value) {
  switch (kind) {
    case ViewQuery::Kind::accessibilityIdentifier:
      return view.accessibilityIdentifier() == value;
    case ViewQuery::Kind::title: {
      auto button = dynamic_cast<const Button*>(&view);
      return button && button->currentTitle() == value;
    }
    case ViewQuery::Kind::text: {
      if (auto label = dynamic_cast<const Label*>(&view)) return label->text() == value;
      if (auto area = dynamic_cast<const TextView*>(&view)) return area->text() == value;
      auto field = dynamic_cast<const TextField*>(&view);
      return field && (field->text() == value || field->placeholder() == value);
    }
    case ViewQuery::Kind::image: {
      // Only a button that shows no title is named by its picture, as the screen prints it.
      auto button = dynamic_cast<const Button*>(&view);
      if (!button || button->currentTitle().value_or("") != "") return false;
      const auto image = button->currentImage();
      return image && image->name() == value;
    }
    case ViewQuery::Kind::outlet:
    case ViewQuery::Kind::any:
      return false;
  }
  return false;
}

// The button in `view` (the view itself or one inside it) that a person names `title`: by its
// identifier, title or image.
std::shared_ptr<Button> buttonNamed(const std::shared_ptr<View>& view, const std::string& title) {
  if (!view) return nullptr;
  if (auto button = std::dynamic_pointer_cast<Button>(view)) {
    const auto image = button->currentImage();
    const bool named = button->accessibilityIdentifier() == title || button->currentTitle() == title ||
                       (image && image->name() == title);
    return named ? button : nullptr;
  }
  for (const auto& subview : view->subviews()) {
    if (auto button = buttonNamed(subview, title)) return button;
  }
  return nullptr;
}

// The first view in `root` (itself or one inside it) that `query` names: what a tap in a row meets.
std::shared_ptr<View> firstNamedIn(const std::shared_ptr<View>& root, const ViewQuery& query) {
  std::shared_ptr<View> named;
  VisibleHierarchy::walk(root, [&](const std::shared_ptr<View>& view) {
    for (auto kind : kKindsOfAny) {
      if ((query.kind == ViewQuery::Kind::any || query.kind == kind) && matches(*view, kind, query.value)) {
        named = view;
      }
    }
    return !named;
  });
  return named;
}

std::string placeText(const IndexPath& indexPath) {
  return std::to_string(indexPath.section) + "." + std::to_string(indexPath.row);
}

// Where a finger lands on a view: the view the window's hit test answers at its centre.
struct AimedTouch {
  std::shared_ptr<View> hit;
  Point point;
};

ActionResult reachAt(Window& window, const View& target, Point point, const std::string& name);

// What a finger at `point` (in the window) meets in the row that holds `target`, when a view of
// the row's own screen lies over it there; none when another screen, layer or backdrop covers it.
std::shared_ptr<View> hitInRowUnderItsScreen(Window& window, const View& target, Point point) {
  const auto row = VisibleHierarchy::rowHolding(target);
  if (!row || !reachAt(window, target, point, "")) return nullptr;
  return row->hitTest(row->convertFromWindow(point));
}

ActionResult aim(Window& window, const std::shared_ptr<View>& target, const std::string& name,
                 AimedTouch& touch) {
  if (!target || !VisibleHierarchy::isOnScreen(*target, window)) {
    return ActionResult::failure(name + " is not in the key window");
  }
  if (!VisibleHierarchy::isShown(*target)) return ActionResult::failure(name + " is hidden");
  auto control = std::dynamic_pointer_cast<Control>(target);
  if (control && !control->isEnabled()) return ActionResult::failure(name + " is disabled");
  const Rect frame = target->frameInWindow();
  touch.point = {frame.midX(), frame.midY()};
  if (!window.bounds().contains(touch.point)) return ActionResult::failure(name + " lies outside the screen");
  touch.hit = VisibleHierarchy::hitTest(window, touch.point);
  if (!touch.hit) return ActionResult::failure(name + " does not take touches");
  const auto hitsTarget = [&] { return touch.hit->isDescendant(*target) || target->isDescendant(*touch.hit); };
  // The headless layout lays a screen's own bars over its table's first row, as `row` allows.
  if (!hitsTarget()) {
    touch.hit = hitInRowUnderItsScreen(window, *target, touch.point);
    if (!touch.hit || !hitsTarget()) return ActionResult::failure(name + " is covered by another view");
  }
  const bool inside = touch.hit->isDescendant(*target);
  // The touch went through to a view behind: a control must take it itself, unless it lets it
  // through on purpose to the row or item it stands in (a chip of a strip).
  if (control && !inside && !(!control->isUserInteractionEnabled() && VisibleHierarchy::isInRow(*target))) {
    return ActionResult::failure(name + " does not take touches");
  }
  return ActionResult::success();
}

// Whether a tap at the view's centre lands on it, as `aim` finds.
bool takesTap(Window& window, const std::shared_ptr<View>& view) {
  AimedTouch touch;
  return aim(window, view, "", touch).succeeded();
}

// Where a view stands among the window's layers, back to front (see VisibleHierarchy::layers).
std::size_t layerIndex(const Window& window, const View& view) {
  const View* top = &view;
  while (top->superview() && !dynamic_cast<const Window*>(top->superview().get())) top = top->superview().get();
  const auto layers = VisibleHierarchy::layers(window);
  for (std::size_t index = 0; index < layers.size(); ++index) {
    if (layers[index].get() == top) return index;
  }
  return 0;
}

// The view of the innermost screen that holds `view`; none outside every screen.
const View* screenViewOf(const View& view) {
  for (const View* current = &view; current; current = current->superview().get()) {
    if (current->owningViewController()) return current;
  }
  return nullptr;
}

template <class Recognizer>
std::vector<std::shared_ptr<Recognizer>> recognizersOf(const View& view) {
  std::vector<std::shared_ptr<Recognizer>> found;
  for (const auto& recognizer : view.gestureRecognizers()) {
    if (auto typed = std::dynamic_pointer_cast<Recognizer>(recognizer)) found.push_back(typed);
  }
  return found;
}

// Whether a screen raised `view` above the rest by z position to take every touch that lands on
// it: the dimmed area laid around a panel, which closes it on a tap, or a clear blocker laid over
// the whole of what holds it, which keeps touches from everything beneath while a sheet stands on it.
bool isBackdrop(const View& view) {
  if (view.layer().zPosition <= 0) return false;
  if (!recognizersOf<TapGestureRecognizer>(view).empty()) return true;
  const auto holder = view.superview();
  if (!holder || !view.subviews().empty() || !view.isUserInteractionEnabled()) return false;
  const Rect frame = view.frame();
  const Rect whole = holder->bounds();
  return frame.minX() <= whole.minX() && frame.minY() <= whole.minY() && frame.maxX() >= whole.maxX() &&
         frame.maxY() >= whole.maxY();
}

// The backdrop `hit` lies on, if any: a view of `hit`'s screen, `hit` or one it lies in.
const View* backdropUnder(const View& hit) {
  const auto* screen = screenViewOf(hit);
  for (const View* current = &hit; current && current != screen; current = current->superview().get()) {
    if (isBackdrop(*current)) return current;
  }
  return nullptr;
}

// Whether a backdrop lies over `target` at `point` (in the window): one a view holding `target`
// holds in front of it, also where a view raised further (a sheet on a blocker) takes the finger.
bool backdropOver(const View& target, Point point) {
  for (const View* branch = &target; branch->superview(); branch = branch->superview().get()) {
    auto siblings = branch->superview()->subviews();
    // Back to front, as the layers are drawn.
    std::stable_sort(siblings.begin(), siblings.end(), [](const auto& a, const auto& b) {
      return a->layer().zPosition < b->layer().zPosition;
    });
    const auto at = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& view) { return view.get() == branch; });
    for (auto front = at == siblings.end() ? at : std::next(at); front != siblings.end(); ++front) {
      if (isBackdrop(**front) && VisibleHierarchy::isShown(**front) &&
          (*front)->frameInWindow().contains(point))
        return true;
    }
  }
  return false;
}

// Success unless `point` (in the window) lies outside the screen, nothing there takes a finger, or
// it lands on a screen or overlay shown over
// `target`'s, as a sheet presented over a table, or a screen laid over it inside the same one, as
// cards over the tab bar, or a backdrop the screen raised over it; else why not. Otherwise, within
// one screen the headless layout is approximate (bars over a table's first row), so it does not
// decide.
ActionResult reachAt(Window& window, const View& target, Point point, const std::string& name) {
  // Nothing takes a finger outside the screen, a row scrolled above its top included.
  if (!window.bounds().contains(point)) return ActionResult::failure(name + " lies outside the screen");
  const auto hit = VisibleHierarchy::hitTest(window, point);
  if (!hit) return ActionResult::failure(name + " does not take touches");
  if (hit->isDescendant(target) || target.isDescendant(*hit)) return ActionResult::success();
  const auto* hitScreen = screenViewOf(*hit);
  if (layerIndex(window, *hit) > layerIndex(window, target) ||
      (hitScreen && !target.isDescendant(*hitScreen)) || backdropOver(target, point)) {
    return ActionResult::failure(name + " is covered by another view");
  }
  return ActionResult::success();
}

// The same at the middle of a view a person can see.
ActionResult reach(Window& window, const std::shared_ptr<View>& target, const std::string& name) {
  if (!target || !VisibleHierarchy::isOnScreen(*target, window)) {
    return ActionResult::failure(name + " is not in the key window");
  }
  if (!VisibleHierarchy::isShown(*target)) return ActionResult::failure(name + " is hidden");
  const Rect frame = target->frameInWindow();
  return reachAt(window, *target, {frame.midX(), frame.midY()}, name);
}

// How far apart the points are that a tap beside a presented screen's content tries.
constexpr double kBesideStep = 8;
// The columns a tap on a backdrop tries, as parts of the window's width.
constexpr int kBackdropColumns = 8;

// A navigation stack's back swipe starts only this close to the screen's left edge.
constexpr double kScreenEdgeWidth = 20;

// Sheets close by a downward drag from the system version that brought the drag.
constexpr int kSystemWithSheetSwipe = 13;

bool isSheet(ModalPresentationStyle style) {
  return style == ModalPresentationStyle::automatic || style == ModalPresentationStyle::pageSheet ||
         style == ModalPresentationStyle::formSheet;
}

// The finger goes down from the top of `view` by half its height and lifts; false when no
// recogniser of the view takes the touch.
bool dragDown(View& view, const std::shared_ptr<View>& touched) {
  const Rect frame = view.frameInWindow();
  for (const auto& pan : recognizersOf<PanGestureRecognizer>(view)) {
    if (!pan->receiveTouch(touched, {frame.midX(), frame.minY()})) continue;
    pan->setTranslation({0, 0});
    pan->setState(GestureRecognizerState::began);
    pan->setTranslation({0, frame.height() / 2});
    pan->setState(GestureRecognizerState::changed);
    pan->setState(GestureRecognizerState::ended);
    return true;
  }
  return false;
}

// A downward swipe through the middle of `view`: the first swipe recogniser for it there or in a
// shown view inside takes it; false when none does.
bool swipeDownThrough(const std::shared_ptr<View>& view) {
  if (!view || view->isHidden()) return false;
  const Rect frame = view->frameInWindow();
  for (const auto& swipe : recognizersOf<SwipeGestureRecognizer>(*view)) {
    if (swipe->recognizeSwipe(view, {frame.midX(), frame.midY()}, SwipeGestureRecognizer::Direction::down)) {
      return true;
    }
  }
  for (const auto& subview : view->subviews()) {
    if (swipeDownThrough(subview)) return true;
  }
  return false;
}

// One key of the keyboard, at the end of the field's or text view's text, where a caret that just
// came to it stands.
void typeKeyAtEnd(View& editable, const std::string& character) {
  if (auto* field = dynamic_cast<TextField*>(&editable)) {
    field->replaceCharacters({field->text().size(), 0}, character);
  } else if (auto* area = dynamic_cast<TextView*>(&editable)) {
    area->setSelectedRange({area->text().size(), 0});
    area->insertText(character);
  }
}

bool isTextInput(const View& view) {
  return dynamic_cast<const TextField*>(&view) != nullptr || dynamic_cast<const TextView*>(&view) != nullptr;
}

// Whether keys typed into `view` land in it: a text field or a multi-line text view, but not a field
// that takes its value from a picker, where a person turns a wheel and the keyboard never shows.
ActionResult takesKeys(const View& view, const std::string& name) {
  if (!isTextInput(view)) return ActionResult::failure(name + " is not a text field");
  const auto* field = dynamic_cast<const TextField*>(&view);
  if (field && std::dynamic_pointer_cast<PickerView>(field->inputView())) {
    return ActionResult::failure(name + " takes its value from a picker: tap it, then pick a row");
  }
  return ActionResult::success();
}

// The tab titled `title` of `view` when it is a tab bar showing one, tapped in its own slot of the
// bar; none when it is not, or when another view covers it, which `covered` then says unless it
// says so of an earlier one: a tab bar further on may be in reach.
std::optional<ActionResult> tapTabOf(Window& window, const std::shared_ptr<View>& view, const std::string& title,
                                     std::optional<ActionResult>& covered) {
  const auto tabBar = std::dynamic_pointer_cast<TabBar>(view);
  const auto tabs = std::dynamic_pointer_cast<TabBarController>(
      tabBar && tabBar->superview() ? tabBar->superview()->owningViewController() : nullptr);
  if (!tabs) return std::nullopt;
  const auto& items = tabBar->items();
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (items[index]->title() != title) continue;
    const std::string name = "the tab \"" + title + "\"";
    if (auto reached = VisibleHierarchy::touchLandsIn(window, tabBar,
                                                      VisibleHierarchy::placeOfTab(*tabBar, index), name);
        !reached) {
      if (!covered) covered = std::move(reached);
      return std::nullopt;
    }
    return tabs->tapTab(index) ? ActionResult::success() : ActionResult::failure(name + " cannot be selected");
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<View> ScreenDriver::find(const ViewQuery& query) const { return locate(query, true).view; }

ScreenDriver::Match ScreenDriver::locate(const ViewQuery& query, bool shownOnly) const {
  // Whichever way the view is named, the match a finger reaches is meant (a filter panel's value
  // over a title behind it); a covered one only when none is in reach, so that a tap says so.
  Match firstCovered;
  const auto tryKind = [&](ViewQuery::Kind kind) {
    const auto match = findIn(query, kind, shownOnly);
    if (!firstCovered.view && match.outOfReach) firstCovered = match;
    return match.outOfReach ? nullptr : match.view;
  };
  if (query.kind != ViewQuery::Kind::any) {
    if (auto found = tryKind(query.kind)) return {found, false};
    return firstCovered;
  }
  for (auto kind : kKindsOfAny) {
    if (auto found = tryKind(kind)) return {found, false};
  }
  return firstCovered;
}

ScreenDriver::Match ScreenDriver::findIn(const ViewQuery& query, ViewQuery::Kind kind, bool shownOnly) const {
  auto window = keyWindow();
  if (!window) return {};
  window->layoutIfNeeded();
  std::shared_ptr<View> found;
  // Of several views that match, the one a tap lands on is meant, not one another view covers or one
  // scrolled out of the window (a section's header above a list's end).
  std::shared_ptr<View> firstCovered;
  const auto consider = [&](const std::shared_ptr<View>& view) {
    if (takesTap(*window, view)) {
      found = view;
    } else if (!firstCovered) {
      firstCovered = view;
    }
  };
  // A view on a page its pager is not turned to is out of sight, as the screen prints it: the same
  // name on the page shown is meant.
  auto visit = [&](const std::shared_ptr<View>& view) {
    if (kind != ViewQuery::Kind::outlet) {
      if (matches(*view, kind, query.value) && !VisibleHierarchy::isBesideShownPage(*view)) consider(view);
      return !found;
    }
    auto owner = view->owningViewController();
    auto outlet = owner ? owner->outlet(query.value) : nullptr;
    if (outlet && VisibleHierarchy::isOnScreen(*outlet, *window) && (!shownOnly || VisibleHierarchy::isShown(*outlet)) &&
        !VisibleHierarchy::isBesideShownPage(*outlet)) {
      consider(outlet);
    }
    return !found;
  };
  auto layers = VisibleHierarchy::layers(*window);
  for (auto layer = layers.rbegin(); layer != layers.rend() && !found; ++layer) {
    VisibleHierarchy::walk(*layer, visit, shownOnly);
  }
  return found ? Match{found, false} : Match{firstCovered, firstCovered != nullptr};
}

std::shared_ptr<ViewController> ScreenDriver::topMostScreen() const {
  const auto presented = presentedFromTop();
  return presented.empty() ? nullptr : showingIn(presented.front());
}

std::vector<std::shared_ptr<ViewController>> ScreenDriver::presentedFromTop() {
  const auto window = keyWindow();
  std::vector<std::shared_ptr<ViewController>> screens;
  for (auto screen = window ? window->rootViewController() : nullptr; screen;
       screen = screen->presentedViewController()) {
    screens.insert(screens.begin(), screen);
  }
  return screens;
}

std::shared_ptr<ViewController> ScreenDriver::showingIn(std::shared_ptr<ViewController> screen) {
  while (screen) {
    std::shared_ptr<ViewController> showing;
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(screen)) {
      showing = navigation->topViewController();
    } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(screen)) {
      showing = tabs->selectedViewController();
    }
    if (!showing) break;
    screen = showing;
  }
  return screen;
}

std::vector<std::string> ScreenDriver::visibleTexts() const {
  auto window = keyWindow();
  if (!window) return {};
  window->layoutIfNeeded();
  std::vector<std::string> texts;
  for (const auto& layer : VisibleHierarchy::layers(*window)) {
    std::vector<std::pair<Point, std::string>> placed;
    auto add = [&](Point at, const std::optional<std::string>& text) {
      if (text && !text->empty()) placed.emplace_back(at, *text);
    };
    VisibleHierarchy::walk(layer, [&](const std::shared_ptr<View>& view) {
      if (VisibleHierarchy::isBesideShownPage(*view)) return true;
      const Rect frame = view->frameInWindow();
      Point at = frame.origin;
      // A label inside a button draws the button's own title, which the button gives.
      if (auto label = std::dynamic_pointer_cast<Label>(view);
          label && !std::dynamic_pointer_cast<Button>(label->superview())) {
        add(at, label->text());
      }
      if (auto button = std::dynamic_pointer_cast<Button>(view)) add(at, button->currentTitle());
      if (auto field = std::dynamic_pointer_cast<TextField>(view)) {
        add(at, VisibleHierarchy::shownText(*field));
      }
      if (auto bar = std::dynamic_pointer_cast<NavigationBar>(view)) {
        auto top = bar->topItem();
        add(at, bar->backButtonTitle());
        for (const auto& item : top ? top->leftBarButtonItems() : NavigationItem::Items{}) {
          add(at, item->displayTitle());
        }
        add({frame.midX(), at.y}, top ? top->title() : std::nullopt);
        for (const auto& item : top ? top->rightBarButtonItems() : NavigationItem::Items{}) {
          add({frame.maxX(), at.y}, item->displayTitle());
        }
      }
      if (auto toolbar = std::dynamic_pointer_cast<Toolbar>(view)) {
        for (const auto& item : toolbar->items()) add(at, item->displayTitle());
      }
      if (auto tabBar = std::dynamic_pointer_cast<TabBar>(view)) {
        for (const auto& item : tabBar->items()) add(at, item->title());
      }
      return true;
    });
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
      return a.first.y != b.first.y ? a.first.y < b.first.y : a.first.x < b.first.x;
    });
    for (auto& [at, text] : placed) texts.push_back(std::move(text));
  }
  return texts;
}

ActionResult ScreenDriver::tap(const ViewQuery& query) {
  return act([&] {
    // Everything in reach first, bar items included: a covered view of the name only says why the
    // tap cannot land when nothing in reach has it.
    const auto match = locate(query, true);
    if (match.view && !match.outOfReach) return deliverTap(match.view, query.description());
    std::optional<ActionResult> coveredBarItem;
    if (query.kind == ViewQuery::Kind::title || query.kind == ViewQuery::Kind::any) {
      if (auto tapped = tapBarItem(query.value, coveredBarItem)) return *tapped;
    }
    if (match.view) return deliverTap(match.view, query.description());
    if (coveredBarItem) return *coveredBarItem;
    return unusable(query);
  });
}

ActionResult ScreenDriver::reachability(const std::shared_ptr<View>& view) const {
  const auto window = keyWindow();
  if (!window) return ActionResult::failure("no window shows");
  AimedTouch touch;
  return aim(*window, view, "the view", touch);
}

ActionResult ScreenDriver::tap(const std::shared_ptr<View>& view) {
  return act([&] { return deliverTap(view, "the view"); });
}

ActionResult ScreenDriver::tapTab(const std::string& title) {
  return act([&] {
    const auto window = keyWindow();
    std::optional<ActionResult> result;
    std::optional<ActionResult> covered;
    const auto layers = VisibleHierarchy::layers(*window);
    for (auto layer = layers.rbegin(); layer != layers.rend() && !result; ++layer) {
      VisibleHierarchy::walk(*layer, [&](const std::shared_ptr<View>& view) {
        result = tapTabOf(*window, view, title, covered);
        return !result;
      });
    }
    return result.value_or(covered.value_or(ActionResult::failure("no tab \"" + title + "\" is showing")));
  });
}

ActionResult ScreenDriver::tapBesidePresented() {
  return act([&] {
    const auto window = keyWindow();
    auto presented = window->rootViewController();
    while (presented && presented->presentedViewController()) presented = presented->presentedViewController();
    const auto content = presented && presented != window->rootViewController() ? presented->viewIfLoaded() : nullptr;
    window->layoutIfNeeded();
    if (!content || !VisibleHierarchy::isShown(*content)) return tapBackdrop(*window);
    // A presented navigation stack lays the screen it shows over the whole of itself: that
    // screen's own view is the backdrop beside its card.
    const auto stack = std::dynamic_pointer_cast<NavigationController>(presented);
    const auto shown = stack ? stack->topViewController() : nullptr;
    const auto shownView = shown ? shown->viewIfLoaded() : nullptr;
    // Down the middle of the window from its top, the first point where the finger meets the
    // screen's own backdrop, or what its presentation laid behind it, and nothing it holds.
    const Rect bounds = window->bounds();
    const auto contentLayer = layerIndex(*window, *content);
    for (double y = bounds.minY() + kBesideStep / 2; y < bounds.maxY(); y += kBesideStep) {
      AimedTouch touch{nullptr, {bounds.midX(), y}};
      touch.hit = VisibleHierarchy::hitTest(*window, touch.point);
      if (!touch.hit || layerIndex(*window, *touch.hit) != contentLayer) continue;
      if (touch.hit != content && touch.hit != shownView && touch.hit->isDescendant(*content)) continue;
      return deliverTouch(touch.hit, touch.point, "the space beside the presented screen's content");
    }
    return ActionResult::failure("the presented screen leaves no space beside its content");
  });
}

ActionResult ScreenDriver::tapBackdrop(Window& window) {
  // Down the window column by column from its left, the first point where the finger meets it.
  const Rect bounds = window.bounds();
  for (int column = 1; column < kBackdropColumns; ++column) {
    const double x = bounds.minX() + bounds.width() * column / kBackdropColumns;
    for (double y = bounds.minY() + kBesideStep / 2; y < bounds.maxY(); y += kBesideStep) {
      const auto hit = VisibleHierarchy::hitTest(window, {x, y});
      if (hit && backdropUnder(*hit)) return deliverTouch(hit, {x, y}, "the backdrop laid over the screen");
    }
  }
  return ActionResult::failure("no screen is presented");
}

ActionResult ScreenDriver::longPress(const ViewQuery& query) {
  return act([&] {
    auto view = find(query);
    if (!view) return unusable(query);
    return pressAndHold(view, query.description());
  });
}

ActionResult ScreenDriver::pressAndHold(const std::shared_ptr<View>& view, const std::string& name) {
  AimedTouch touch;
  if (auto aimed = aim(*keyWindow(), view, name, touch); !aimed) return aimed;
  for (auto current = touch.hit; current; current = current->superview()) {
    for (const auto& press : recognizersOf<LongPressGestureRecognizer>(*current)) {
      if (press->recognizeLongPress(touch.hit, touch.point)) return ActionResult::success();
    }
  }
  return ActionResult::failure("nothing at " + name + " responds to a long press");
}

ActionResult ScreenDriver::typeText(const ViewQuery& query, const std::string& text) {
  return act([&] {
    const auto view = find(query);
    if (!view) return unusable(query);
    const auto name = query.description();
    if (auto keys = takesKeys(*view, name); !keys) return keys;
    AimedTouch touch;
    if (auto aimed = aim(*keyWindow(), view, name, touch); !aimed) return aimed;
    if (!view->isFirstResponder() && !view->becomeFirstResponder()) {
      return ActionResult::failure(name + " does not start editing");
    }
    // The keys come once the tap's work has run, which may hand the focus on: the results' bar opens
    // the query screen, whose own bar takes it.
    settle();
    return typeWhereTheCaretIs(text, name);
  });
}

ActionResult ScreenDriver::typeWhereTheCaretIs(const std::string& text, const std::string& name) {
  const auto keys = Utf8::codePoints(text);
  std::string typed;
  // What was typed and what was not, from the key at `index` on.
  const auto untyped = [&](std::size_t index) {
    std::string left;
    for (auto key = keys.begin() + static_cast<std::ptrdiff_t>(index); key != keys.end(); ++key) left += *key;
    return typed.empty() ? std::string("nothing was typed") : "\"" + typed + "\" was typed, \"" + left + "\" was not";
  };
  const auto pause = betweenKeys();
  for (std::size_t index = 0; index < keys.size(); ++index) {
    const auto window = keyWindow();
    const auto focused = window ? window->firstResponder() : nullptr;
    if (!focused || !isTextInput(*focused)) {
      return ActionResult::failure(
          (typed.empty() ? name + " gave up the focus after the tap" : std::string("the caret left the fields")) +
          " and no field took it: " + untyped(index));
    }
    if (auto takes = takesKeys(*focused, "the field the caret went to"); !takes) {
      return ActionResult::failure(takes.failureReason() + ": " + untyped(index));
    }
    // Each key goes where the caret is as it is pressed: a field may hand the caret on after a key,
    // as a code's digit boxes do.
    typeKeyAtEnd(*focused, keys[index]);
    typed += keys[index];
    if (!pause()) return ActionResult::failure("the typing was stopped");
  }
  return ActionResult::success();
}

ActionResult ScreenDriver::toggleSwitch(const ViewQuery& query) {
  return act([&] {
    auto view = find(query);
    if (!view) return unusable(query);
    if (!std::dynamic_pointer_cast<Switch>(view)) {
      return ActionResult::failure(query.description() + " is not a switch");
    }
    return deliverTap(view, query.description());
  });
}

ActionResult ScreenDriver::tapRow(const IndexPath& indexPath, const std::optional<ViewQuery>& tableQuery) {
  return act([&] {
    const std::string row = "row " + placeText(indexPath);
    auto table = tableQuery ? find<TableView>(*tableQuery) : frontMostHolding<TableView>(indexPath);
    if (!table && !tableQuery) return noListHolding<TableView>(row, "table");
    if (!table) return ActionResult::failure(tableQuery->description() + " is not a visible table");
    table->layoutIfNeeded();
    if (!table->isValid(indexPath)) return ActionResult::failure(row + " does not exist");
    if (!table->cellForRow(indexPath) && !table->isScrollEnabled()) {
      return ActionResult::failure(row + " is out of sight and the table does not scroll");
    }
    table->scrollToRow(indexPath, TableViewScrollPosition::none, false);
    table->layoutIfNeeded();
    if (auto reached = reach(*keyWindow(), table->cellForRow(indexPath), row); !reached) return reached;
    if (!table->tapRow(indexPath)) return ActionResult::failure(row + " cannot be selected");
    return ActionResult::success();
  });
}

ActionResult ScreenDriver::tapItem(const IndexPath& indexPath) {
  return act([&] {
    const std::string item = "item " + placeText(indexPath);
    auto grid = frontMostHolding<CollectionView>(indexPath);
    if (!grid) return noListHolding<CollectionView>(item, "collection");
    grid->scrollToItem(indexPath);
    grid->layoutIfNeeded();
    if (auto reached = reach(*keyWindow(), grid->cellForItem(indexPath), item); !reached) return reached;
    if (!grid->tapItem(indexPath)) return ActionResult::failure(item + " cannot be selected");
    return ActionResult::success();
  });
}

template <class Kind, class Action>
ActionResult ScreenDriver::onFrontMost(const std::string& kindName, Action&& action) {
  return act([&] {
    auto view = frontMost<Kind>();
    if (!view) return ActionResult::failure("no " + kindName + " is showing");
    if (auto reached = reach(*keyWindow(), view, "the " + kindName); !reached) return reached;
    return action(*view);
  });
}

template <class Choose>
ActionResult ScreenDriver::pickIn(Choose&& choose, const std::string& missing) {
  return onFrontMost<PickerView>("picker", [&](PickerView& picker) {
    const auto row = choose(picker);
    if (!row || !picker.pickRow(*row, 0)) return ActionResult::failure("the picker has no row " + missing);
    return ActionResult::success();
  });
}

template <class Choose>
ActionResult ScreenDriver::tapSegmentIn(Choose&& choose, const std::string& missing) {
  return onFrontMost<SegmentedControl>("segmented control", [&](SegmentedControl& control) {
    const auto segment = choose(control);
    if (!segment) return ActionResult::failure("the segmented control has no segment " + missing);
    if (!control.tapSegment(*segment)) return ActionResult::failure("the segmented control does not take touches");
    return ActionResult::success();
  });
}

ActionResult ScreenDriver::tapSegment(int segment) {
  return tapSegmentIn(
      [segment](SegmentedControl& control) {
        return segment >= 0 && segment < control.numberOfSegments() ? std::optional(segment) : std::nullopt;
      },
      std::to_string(segment));
}

ActionResult ScreenDriver::tapSegment(const std::string& title) {
  return tapSegmentIn(
      [&title](SegmentedControl& control) -> std::optional<int> {
        for (int segment = 0; segment < control.numberOfSegments(); ++segment) {
          if (control.titleForSegment(segment) == title) return segment;
        }
        return std::nullopt;
      },
      "\"" + title + "\"");
}

ActionResult ScreenDriver::turnDateWheel(const std::string& day) {
  return onFrontMost<DatePicker>("date wheel", [&](DatePicker& wheel) {
    const auto date = VisibleHierarchy::dayAt(day, wheel.date());
    if (!date) return ActionResult::failure("\"" + day + "\" is no day: the wheel takes D-M-YYYY");
    // A day the wheel greys out springs back: it cannot be picked.
    const auto shownDay = [](std::int64_t at) { return VisibleHierarchy::shownDate(at, DatePickerMode::date); };
    if (const auto& earliest = wheel.minimumDate(); earliest && *date < *earliest && shownDay(*earliest) != day) {
      return ActionResult::failure("the date wheel starts at " + shownDay(*earliest));
    }
    if (const auto& latest = wheel.maximumDate(); latest && *date > *latest && shownDay(*latest) != day) {
      return ActionResult::failure("the date wheel ends at " + shownDay(*latest));
    }
    if (!wheel.turnTo(*date)) return ActionResult::failure("the date wheel does not take touches");
    return ActionResult::success();
  });
}

ActionResult ScreenDriver::pickRow(int row) {
  return pickIn([row](PickerView&) { return std::optional(row); }, std::to_string(row));
}

ActionResult ScreenDriver::pickRow(const std::string& title) {
  return pickIn(
      [&title](PickerView& picker) -> std::optional<int> {
        for (int row = 0; row < picker.numberOfRows(0); ++row) {
          if (picker.title(row, 0) == title) return row;
        }
        return std::nullopt;
      },
      "\"" + title + "\"");
}

ActionResult ScreenDriver::tapAlertAction(const std::string& title) {
  return act([&] {
    auto alert = std::dynamic_pointer_cast<AlertController>(topMostScreen());
    if (!alert) return ActionResult::failure("no alert is showing");
    std::shared_ptr<Button> button;
    VisibleHierarchy::walk(alert->view(), [&](const std::shared_ptr<View>& view) {
      auto candidate = std::dynamic_pointer_cast<Button>(view);
      if (candidate && candidate->currentTitle() == title) button = candidate;
      return !button;
    });
    const std::string name = "action \"" + title + "\"";
    if (!button) return ActionResult::failure("the alert has no " + name);
    return deliverTap(button, name);
  });
}

ActionResult ScreenDriver::goBack() {
  return act([&] {
    // The stack a back pops, front-most first: one under a screen presented over it is covered, not gone.
    std::shared_ptr<NavigationController> navigation;
    bool covered = false;
    for (const auto& presented : presentedFromTop()) {
      navigation = showingIn(presented)->navigationController();
      if (navigation && navigation->viewControllers().size() >= 2) break;
      navigation.reset();
      covered = true;
    }
    if (!navigation) return ActionResult::failure("there is no screen to go back to");
    const auto bar = navigation->navigationBar();
    if (navigation->isNavigationBarHidden() || !bar->backButtonTitle()) {
      return ActionResult::failure("the back button is hidden");
    }
    if (covered) return ActionResult::failure("the back button is covered by another view");
    if (auto reached = VisibleHierarchy::touchLandsIn(
            *keyWindow(), bar, VisibleHierarchy::placeOfBarItems(*bar), "the back button");
        !reached) {
      return reached;
    }
    navigation->popViewController(true);
    return ActionResult::success();
  });
}

ActionResult ScreenDriver::typeInEditedField(const std::string& text) {
  return act([&] {
    const auto field = std::dynamic_pointer_cast<TextField>(keyWindow()->firstResponder());
    if (!field || !field->isEditing()) return ActionResult::failure("no text field is being edited");
    return typeWhereTheCaretIs(text, "the field being edited");
  });
}

ActionResult ScreenDriver::swipeDown() {
  return act([&] {
    const auto window = keyWindow();
    auto screen = window->rootViewController();
    while (screen && screen->presentedViewController()) screen = screen->presentedViewController();
    if (!screen || !screen->presentingViewController())
      return ActionResult::failure("no screen is presented");
    const auto view = screen->view();
    // The finger goes down at the top of the screen, where what lies over it takes it instead.
    const Rect frame = view->frameInWindow();
    if (auto reached = reachAt(*window, *view, {frame.midX(), frame.minY()}, screen->displayName());
        !reached) {
      return reached;
    }
    if (swipeDownThrough(view) || dragDown(*view, view)) return ActionResult::success();
    if (!SystemVersion::isAtLeast(kSystemWithSheetSwipe) || !isSheet(screen->modalPresentationStyle())) {
      return ActionResult::failure(screen->displayName() + " does not close with a swipe down");
    }
    screen->dismiss(true);
    return ActionResult::success();
  });
}

ActionResult ScreenDriver::pressReturn() {
  return onEditedField([](TextField& field) { field.pressReturn(); });
}

ActionResult ScreenDriver::pressBackspace() {
  return onEditedField([](TextField& field) { field.deleteBackward(); });
}

ActionResult ScreenDriver::onEditedField(const std::function<void(TextField&)>& key) {
  return act([&] {
    const auto field = std::dynamic_pointer_cast<TextField>(keyWindow()->firstResponder());
    if (!field || !field->isEditing()) return ActionResult::failure("no text field is being edited");
    key(*field);
    return ActionResult::success();
  });
}

ActionResult ScreenDriver::tapInRow(const ViewQuery& query, const std::string& rowText) {
  return act([&] {
    const auto window = keyWindow();
    window->layoutIfNeeded();
    const auto holds = [](const std::shared_ptr<View>& root, auto&& matching) {
      std::shared_ptr<View> held;
      VisibleHierarchy::walk(root, [&](const std::shared_ptr<View>& view) {
        if (matching(*view)) held = view;
        return !held;
      });
      return held;
    };
    const auto showsText = [&](const std::shared_ptr<View>& holder) {
      return holder &&
             holds(holder, [&](const View& view) { return matches(view, ViewQuery::Kind::text, rowText); });
    };
    // Another row (a tab of a strip, a row above) may show the same text: the first row that
    // shows it and holds the target in a finger's reach is the one meant, else the first at all.
    bool rowShown = false;
    std::shared_ptr<View> found;
    std::shared_ptr<View> firstFound;
    const auto lookIn = [&](const std::shared_ptr<View>& holder) {
      rowShown = true;
      const auto target = holder ? firstNamedIn(holder, query) : nullptr;
      if (target && !firstFound) firstFound = target;
      if (target && takesTap(*window, target)) found = target;
    };
    auto layers = VisibleHierarchy::layers(*window);
    for (auto layer = layers.rbegin(); layer != layers.rend() && !found; ++layer) {
      VisibleHierarchy::walk(*layer, [&](const std::shared_ptr<View>& view) {
        if (VisibleHierarchy::isBesideShownPage(*view)) return true;
        if (std::dynamic_pointer_cast<Cell>(view) && showsText(view)) lookIn(view);
        // A section's header and footer repeat controls too ("Show more" under each full section):
        // the section whose header shows the text holds them.
        if (const auto table = std::dynamic_pointer_cast<TableView>(view)) {
          for (int section = 0; section < table->numberOfSections() && !found; ++section) {
            if (!showsText(table->headerView(section))) continue;
            lookIn(table->headerView(section));
            if (!found) lookIn(table->footerView(section));
          }
        }
        return !found;
      });
    }
    if (!found) found = firstFound;
    if (!rowShown) return ActionResult::failure("no visible row shows \"" + rowText + "\"");
    if (!found)
      return ActionResult::failure(query.description() + " is not in the row showing \"" + rowText + "\"");
    return deliverTap(found, query.description());
  });
}

ActionResult ScreenDriver::ready() {
  if (!DispatchQueue::isMainThread()) {
    return ActionResult::failure("the screen driver runs on the main thread only");
  }
  if (!keyWindow()) return ActionResult::failure("there is no key window");
  return ActionResult::success();
}

std::shared_ptr<Window> ScreenDriver::keyWindow() { return Application::shared().keyWindow(); }

std::function<bool()> ScreenDriver::betweenKeys() const {
  return [this] {
    settle();
    return !(stopTyping_ && stopTyping_());
  };
}

void ScreenDriver::settle() {
  for (int turn = 0; turn < kMaxSettleTurns && RunLoop::main().runOnce(); ++turn) {
  }
}

ActionResult ScreenDriver::drag(const ViewQuery& query, const std::vector<Point>& points) {
  return act([&] {
    if (points.size() < 2) return ActionResult::failure("a drag needs at least two points");
    const auto view = find(query);
    if (!view) return unusable(query);
    const auto window = keyWindow();
    if (!VisibleHierarchy::isOnScreen(*view, *window)) {
      return ActionResult::failure(query.description() + " is not in the key window");
    }
    std::vector<Point> path;
    for (const auto point : points) path.push_back(view->convertToWindow(point));
    const auto hit = VisibleHierarchy::hitTest(*window, path.front());
    if (!hit || !hit->isDescendant(*view)) {
      return ActionResult::failure(query.description() + " does not take touches where the drag starts");
    }
    std::shared_ptr<PanGestureRecognizer> pan;
    const bool fromLeftEdge = path.front().x <= kScreenEdgeWidth;
    for (auto current = hit; current && !pan; current = current->superview()) {
      const auto navigation =
          std::dynamic_pointer_cast<NavigationController>(current->owningViewController());
      for (const auto& candidate : recognizersOf<PanGestureRecognizer>(*current)) {
        const bool backSwipe = navigation && candidate == navigation->interactivePopGestureRecognizer();
        if ((!backSwipe || fromLeftEdge) && candidate->receiveTouch(hit, path.front())) {
          pan = candidate;
          break;
        }
      }
    }
    hit->touchesBegan({Touch(hit, path.front(), path.front(), TouchPhase::began)});
    if (pan) {
      pan->setTranslation({0, 0});
      pan->setState(GestureRecognizerState::began);
      if (pan->state() == GestureRecognizerState::failed) pan.reset();
    }
    const bool touchesCancelled = pan && pan->cancelsTouchesInView();
    // The translation grows by each step of the finger from what the app left it at, as the app
    // may set it back to zero after each change.
    const auto panned = [&](Point from, Point to, GestureRecognizerState state) {
      const auto panView = pan->view();
      if (!panView) return;
      const Point before = pan->translationInView();
      pan->receiveTouch(hit, to);
      const Point start = panView->convertFromWindow(from);
      const Point now = panView->convertFromWindow(to);
      pan->setTranslation({before.x + now.x - start.x, before.y + now.y - start.y});
      pan->setState(state);
    };
    for (std::size_t at = 1; at < path.size(); ++at) {
      if (pan) panned(path[at - 1], path[at], GestureRecognizerState::changed);
      if (!touchesCancelled) hit->touchesMoved({Touch(hit, path[at], path[at - 1], TouchPhase::moved)});
    }
    if (pan) panned(path.back(), path.back(), GestureRecognizerState::ended);
    if (!touchesCancelled) {
      hit->touchesEnded({Touch(hit, path.back(), path[path.size() - 2], TouchPhase::ended)});
    }
    return ActionResult::success();
  });
}

ScreenDriver::Place ScreenDriver::placeOf(const std::function<bool(const View&)>& wanted,
                                          const std::string& name) const {
  const auto window = keyWindow();
  if (!window) return {};
  window->layoutIfNeeded();
  const Rect screen = window->bounds();
  const auto layers = VisibleHierarchy::layers(*window);
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    // Of several in one layer, the first a finger reaches (a panel's list over the one behind it).
    std::shared_ptr<View> first;
    std::shared_ptr<View> reached;
    VisibleHierarchy::walk(*layer, [&](const std::shared_ptr<View>& view) {
      if (!wanted(*view) || !view->frameInWindow().intersects(screen) ||
          VisibleHierarchy::isBesideShownPage(*view)) {
        return true;
      }
      if (!first) first = view;
      if (reach(*window, view, name).succeeded()) reached = view;
      return !reached;
    });
    if (reached) return {reached};
    if (first) return {first, reach(*window, first, name)};
  }
  return {};
}

template <class Kind>
std::shared_ptr<Kind> ScreenDriver::frontMost() const {
  return std::dynamic_pointer_cast<Kind>(
      placeOf([](const View& view) { return dynamic_cast<const Kind*>(&view) != nullptr; }, "").view);
}

template <class Kind>
std::shared_ptr<Kind> ScreenDriver::frontMostHolding(const IndexPath& indexPath) const {
  return std::dynamic_pointer_cast<Kind>(placeOf(
                                             [&indexPath](const View& view) {
                                               const auto* list = dynamic_cast<const Kind*>(&view);
                                               return list && list->isValid(indexPath);
                                             },
                                             "")
                                             .view);
}

template <class Kind>
ActionResult ScreenDriver::noListHolding(const std::string& place, const std::string& kindName) const {
  if (!frontMost<Kind>()) return ActionResult::failure("no " + kindName + " is showing");
  return ActionResult::failure(place + " does not exist");
}

std::optional<ScreenDriver::ShownRow> ScreenDriver::rowShowing(const std::string& text) const {
  const auto window = keyWindow();
  if (!window) return std::nullopt;
  window->layoutIfNeeded();
  const auto rowOf = [](const std::shared_ptr<View>& shown) -> std::optional<ShownRow> {
    for (auto current = shown; current; current = current->superview()) {
      auto cell = std::dynamic_pointer_cast<Cell>(current);
      auto list = cell ? std::dynamic_pointer_cast<CellListView>(cell->superview()) : nullptr;
      if (auto indexPath = list ? list->indexPathOfCell(*cell) : std::nullopt) return ShownRow{list, *indexPath, shown};
    }
    return std::nullopt;
  };
  std::optional<ShownRow> first;
  std::optional<ShownRow> reached;
  const auto layers = VisibleHierarchy::layers(*window);
  for (auto layer = layers.rbegin(); layer != layers.rend() && !reached; ++layer) {
    VisibleHierarchy::walk(*layer, [&](const std::shared_ptr<View>& view) {
      if (!matches(*view, ViewQuery::Kind::text, text) || VisibleHierarchy::isBesideShownPage(*view)) return true;
      const auto row = rowOf(view);
      if (!row) return true;
      if (!first) first = row;
      if (takesTap(*window, view)) reached = row;
      return !reached;
    });
  }
  return reached ? reached : first;
}

ActionResult ScreenDriver::tapRowShowing(const std::string& rowText) {
  return act([&] {
    const auto row = rowShowing(rowText);
    if (!row) return ActionResult::failure("no visible row shows \"" + rowText + "\"");
    return deliverTap(row->shown, "the row showing \"" + rowText + "\"");
  });
}

ActionResult ScreenDriver::swipeRow(const IndexPath& indexPath) {
  return act([&] {
    auto table = frontMostHolding<TableView>(indexPath);
    if (!table) return noListHolding<TableView>("row " + placeText(indexPath), "table");
    return swipe({table, indexPath, nullptr});
  });
}

ActionResult ScreenDriver::swipeRow(const std::string& rowText) {
  return act([&] {
    auto row = rowShowing(rowText);
    if (!row) return ActionResult::failure("no visible row shows \"" + rowText + "\"");
    return swipe(*row);
  });
}

ActionResult ScreenDriver::longPressRow(const IndexPath& indexPath) {
  return act([&] {
    auto table = frontMostHolding<TableView>(indexPath);
    if (!table) return noListHolding<TableView>("row " + placeText(indexPath), "table");
    return pressRow({table, indexPath, nullptr});
  });
}

ActionResult ScreenDriver::longPressRow(const std::string& rowText) {
  return act([&] {
    auto row = rowShowing(rowText);
    if (!row) return ActionResult::failure("no visible row shows \"" + rowText + "\"");
    return pressRow(*row);
  });
}

ActionResult ScreenDriver::pressRow(const ShownRow& row) {
  auto table = std::dynamic_pointer_cast<TableView>(row.list);
  const std::string name = "row " + placeText(row.indexPath);
  if (!table) return ActionResult::failure(name + " is not in a table");
  if (!table->isValid(row.indexPath)) return ActionResult::failure(name + " does not exist");
  table->scrollToRow(row.indexPath, TableViewScrollPosition::none, false);
  table->layoutIfNeeded();
  return pressAndHold(table->cellForRow(row.indexPath), name);
}

ActionResult ScreenDriver::swipe(const ShownRow& row) {
  auto table = std::dynamic_pointer_cast<TableView>(row.list);
  const std::string name = "row " + placeText(row.indexPath);
  if (!table) return ActionResult::failure(name + " is not in a table");
  if (!table->isValid(row.indexPath)) return ActionResult::failure(name + " does not exist");
  table->scrollToRow(row.indexPath, TableViewScrollPosition::none, false);
  table->layoutIfNeeded();
  if (auto reached = reach(*keyWindow(), table->cellForRow(row.indexPath), name); !reached) return reached;
  if (!table->swipeToDelete(row.indexPath))
    return ActionResult::failure(name + " cannot be swiped to delete");
  return ActionResult::success();
}

ActionResult ScreenDriver::tapEditingControl(const IndexPath& indexPath) {
  return act([&] {
    const std::string name = "row " + placeText(indexPath);
    auto table = frontMostHolding<TableView>(indexPath);
    if (!table) return noListHolding<TableView>(name, "table");
    table->scrollToRow(indexPath, TableViewScrollPosition::none, false);
    auto cell = table->cellForRow(indexPath);
    auto control = cell ? cell->editingControl() : nullptr;
    if (!control) return ActionResult::failure(name + " shows no editing control");
    return deliverTap(control, "the editing control of " + name);
  });
}

ActionResult ScreenDriver::moveRow(const IndexPath& source, const IndexPath& destination) {
  return act([&] {
    std::shared_ptr<CellListView> list = frontMostHolding<TableView>(source);
    if (!list) list = frontMostHolding<CollectionView>(source);
    if (!list && !frontMost<TableView>() && !frontMost<CollectionView>()) {
      return ActionResult::failure("no table or grid is showing");
    }
    if (!list) return ActionResult::failure("row " + placeText(source) + " does not exist");
    return move({list, source, nullptr}, destination);
  });
}

ActionResult ScreenDriver::moveRow(const std::string& rowText, const IndexPath& destination) {
  return act([&] {
    auto row = rowShowing(rowText);
    if (!row) return ActionResult::failure("no visible row shows \"" + rowText + "\"");
    return move(*row, destination);
  });
}

ActionResult ScreenDriver::move(const ShownRow& row, const IndexPath& destination) {
  const std::string name = "row " + placeText(row.indexPath);
  const std::string to = " to " + placeText(destination);
  if (!row.list->isValid(row.indexPath)) return ActionResult::failure(name + " does not exist");
  if (auto table = std::dynamic_pointer_cast<TableView>(row.list)) {
    table->scrollToRow(row.indexPath, TableViewScrollPosition::none, false);
    table->layoutIfNeeded();
    if (auto reached = reach(*keyWindow(), table->cellForRow(row.indexPath), name); !reached) return reached;
    if (!table->dragRow(row.indexPath, destination))
      return ActionResult::failure(name + " does not move" + to);
    return ActionResult::success();
  }
  auto grid = std::dynamic_pointer_cast<CollectionView>(row.list);
  if (!grid) return ActionResult::failure(name + " is in no table or grid");
  grid->scrollToItem(row.indexPath);
  auto from = grid->layoutAttributesForItem(row.indexPath);
  auto onto = grid->layoutAttributesForItem(destination);
  if (!from || !onto) return ActionResult::failure("the grid has no item at" + to.substr(3));
  const Point start = grid->convertToWindow({from->frame.midX(), from->frame.midY()});
  const Point end = grid->convertToWindow({onto->frame.midX(), onto->frame.midY()});
  const auto hit = VisibleHierarchy::hitTest(*keyWindow(), start);
  if (!hit || !hit->isDescendant(*grid)) return ActionResult::failure(name + " does not take touches");
  for (auto current = hit; current; current = current->superview()) {
    for (const auto& press : recognizersOf<LongPressGestureRecognizer>(*current)) {
      if (press->recognizePressAndMove(hit, start, end)) return ActionResult::success();
    }
  }
  // Without a press of the app's own, the grid's drag and drop may lift the item.
  if (grid->dragItem(row.indexPath, destination)) return ActionResult::success();
  return ActionResult::failure("nothing at " + name + " moves it");
}

namespace {

std::atomic<std::uint64_t>& actionCount() {
  static std::atomic<std::uint64_t> count{0};
  return count;
}

}  // namespace

std::uint64_t ScreenDriver::actionsTaken() { return actionCount().load(); }

template <class Action>
ActionResult ScreenDriver::act(Action&& action) {
  if (auto problem = ready(); !problem) return problem;
  ++actionCount();
  settle();
  auto& menu = MenuController::shared();
  const bool menuShown = menu.isMenuVisible();
  auto result = action();
  // A finger anywhere but on the edit menu's items puts the menu away; an item hides it itself.
  if (menuShown && menu.isMenuVisible()) menu.setMenuVisible(false, true);
  settle();
  return result;
}

std::optional<std::string> ScreenDriver::nameReaching(const View& view) const {
  std::vector<std::string> names;
  if (!view.accessibilityIdentifier().empty()) names.push_back(view.accessibilityIdentifier());
  // Of rows inside rows, the outermost shows every text of the ones inside: a tap in a row meets it
  // first.
  std::shared_ptr<View> row;
  for (auto holder = view.superview(); holder; holder = holder->superview()) {
    if (std::dynamic_pointer_cast<Cell>(holder)) row = holder;
  }
  for (const View* holder = &view; holder; holder = holder->superview().get()) {
    if (const auto screen = holder->owningViewController()) {
      for (auto& name : screen->outletNames(view)) names.push_back(std::move(name));
    }
  }
  for (const auto& name : names) {
    const auto query = ViewQuery::any(name);
    if ((row ? firstNamedIn(row, query) : find(query)).get() == &view) return name;
  }
  return std::nullopt;
}

ActionResult ScreenDriver::unusable(const ViewQuery& query) const {
  if (locate(query, false).view) return ActionResult::failure(query.description() + " is hidden");
  return ActionResult::failure("nothing visible matches " + query.description());
}

ActionResult ScreenDriver::deliverTap(const std::shared_ptr<View>& target, const std::string& name) {
  AimedTouch touch;
  if (auto aimed = aim(*keyWindow(), target, name, touch); !aimed) return aimed;
  return deliverTouch(touch.hit, touch.point, name);
}

ActionResult ScreenDriver::deliverTouch(const std::shared_ptr<View>& hit, Point point, const std::string& name) {
  const AimedTouch touch{hit, point};
  // A control takes its own taps: recognisers above it do not hear them.
  std::shared_ptr<Control> control;
  for (auto current = touch.hit; current && !control; current = current->superview()) {
    control = std::dynamic_pointer_cast<Control>(current);
  }
  bool recognized = false;
  bool cancelsTouches = false;
  for (auto current = touch.hit; current; current = current->superview()) {
    for (const auto& tapRecognizer : recognizersOf<TapGestureRecognizer>(*current)) {
      if (!tapRecognizer->recognizeTap(touch.hit, touch.point)) continue;
      recognized = true;
      cancelsTouches = cancelsTouches || tapRecognizer->cancelsTouchesInView();
    }
    if (current == control) break;
  }
  // A recogniser that took the touch keeps it from the control around it and from the row.
  if (recognized && cancelsTouches) return ActionResult::success();
  if (control) {
    if (!control->isEnabled()) return ActionResult::failure(name + " is disabled");
    control->handleTap();
    return ActionResult::success();
  }
  for (auto current = touch.hit; current; current = current->superview()) {
    auto cell = std::dynamic_pointer_cast<Cell>(current);
    auto list = cell ? std::dynamic_pointer_cast<CellListView>(cell->superview()) : nullptr;
    auto indexPath = list ? list->indexPathOfCell(*cell) : std::nullopt;
    if (!indexPath) continue;
    if (!list->tapItem(*indexPath)) {
      return ActionResult::failure(name + " is in a row that cannot be selected");
    }
    return ActionResult::success();
  }
  if (recognized) return ActionResult::success();
  return ActionResult::failure("nothing at " + name + " responds to a tap");
}

std::optional<ActionResult> ScreenDriver::tapBarItem(const std::string& title,
                                                     std::optional<ActionResult>& coveredMatch) {
  auto window = keyWindow();
  std::optional<ActionResult> result;
  const auto covered = [&](const std::shared_ptr<View>& bar) -> bool {
    auto reached = VisibleHierarchy::touchLandsIn(*window, bar, VisibleHierarchy::placeOfBarItems(*bar),
                                                  "the bar button \"" + title + "\"");
    if (!reached && !coveredMatch) coveredMatch = std::move(reached);
    return !reached;
  };
  // An item showing only an image is named by its image, as the screen prints it.
  auto sendIfNamed = [&](const std::shared_ptr<BarButtonItem>& item, const std::shared_ptr<View>& bar) {
    // A button standing in for the item, or inside the view standing in for it (a button with its
    // badge), is named by its identifier, title or image.
    const auto button = buttonNamed(item->customView(), title);
    if (button || std::dynamic_pointer_cast<Button>(item->customView())) {
      if (result || !button || covered(bar)) return;
      if (!button->isEnabled()) {
        result = ActionResult::failure("bar button \"" + title + "\" is disabled");
        return;
      }
      button->handleTap();
      result = ActionResult::success();
      return;
    }
    const auto name = item->displayTitle() ? item->displayTitle()
                      : item->image()      ? item->image()->name()
                                           : std::nullopt;
    if (result || name != title || covered(bar)) return;
    if (!item->isEnabled()) {
      result = ActionResult::failure("bar button \"" + title + "\" is disabled");
      return;
    }
    item->sendAction();
    result = ActionResult::success();
  };
  auto layers = VisibleHierarchy::layers(*window);
  for (auto layer = layers.rbegin(); layer != layers.rend() && !result; ++layer) {
    VisibleHierarchy::walk(*layer, [&](const std::shared_ptr<View>& view) {
      if (auto bar = std::dynamic_pointer_cast<NavigationBar>(view)) {
        auto owner = bar->superview() ? bar->superview()->owningViewController() : nullptr;
        auto navigation = std::dynamic_pointer_cast<NavigationController>(owner);
        if (navigation && bar->backButtonTitle() == title && !covered(bar)) {
          navigation->popViewController(true);
          result = ActionResult::success();
        }
        if (auto top = bar->topItem()) {
          for (const auto& item : top->leftBarButtonItems()) sendIfNamed(item, bar);
          for (const auto& item : top->rightBarButtonItems()) sendIfNamed(item, bar);
        }
      }
      if (auto toolbar = std::dynamic_pointer_cast<Toolbar>(view)) {
        for (const auto& item : toolbar->items()) sendIfNamed(item, toolbar);
      }
      if (!result) result = tapTabOf(*window, view, title, coveredMatch);
      return !result;
    });
  }
  return result;
}

}  // namespace platform::ui
