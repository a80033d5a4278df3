#include "tests/support/ControlAudit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/PVDIYContainerViewController.h"
#include "app/PVUIUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/VisibleHierarchy.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/Views/FilterVCViews/DatePickerView.h"

namespace testsupport {
namespace {

namespace ui = platform::ui;

// Controls a person meets that are meant to be as they are, each with the reason; no screen or
// control stands for any.
struct KeptControl {
  const char* screen;
  const char* control;
  std::string problem;
  const char* why;
};

const KeptControl kKeptControls[] = {
    {"PVAppSearchViewController", "Button \"Done\"", ControlAudit::kInert,
     "the drawer's Done is laid out without behaviour"},
    {"PVSupportViewController", "Button [buttonCall] (no picture)", ControlAudit::kInert,
     "the call button has no action of its own"},
    // Pulled down, never tapped.
    {nullptr, "RefreshControl", ControlAudit::kCovered, "a refresh control is pulled"},
    {nullptr, "RefreshControl", ControlAudit::kOutOfTouch, "a refresh control is pulled"},
    {nullptr, "RefreshControl", ControlAudit::kSizeless, "a refresh control is pulled"},
    {nullptr, nullptr, ControlAudit::coveredBy(ui::CoachMarksController::kOverlayIdentifier),
     "the tour's marks lie over the screen on purpose until a person closes them"},
    {nullptr, nullptr, ControlAudit::coveredBy(keyvant::PVDIYContainerViewController::kOverlayIdentifier),
     "the feature cards lie over the shell's screens on purpose until a person minimises or closes them"},
    {nullptr, nullptr, ControlAudit::coveredBy(keyvant::PVUIUtil::kLoadingBlockerIdentifier),
     "the loading overlay keeps touches from the screen under it until its request ends"},
    {nullptr, nullptr, ControlAudit::coveredBy(searchkit::DatePickerView::kIdentifier),
     "the date sheet lies over the filters and the search screen until Cancel or Apply"},
    {nullptr, nullptr, ControlAudit::coveredBy(searchkit::DatePickerView::kTouchBlockerIdentifier),
     "the date sheet's blocker keeps touches from everything beneath the sheet until Cancel or Apply"},
};

// The screen of the filter panel the search screen raises over itself, by its class name.
constexpr std::string_view kFilterPanelScreen = "FilterViewController";

bool isKept(const ControlProblem& problem) {
  const auto explains = [&](const KeptControl& kept) {
    return (!kept.screen || problem.screen == kept.screen) && (!kept.control || problem.control == kept.control) &&
           problem.problem == kept.problem;
  };
  return std::any_of(std::begin(kKeptControls), std::end(kKeptControls), explains);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string bracketed(const std::string& name) { return "[" + name + "]"; }

std::string nonEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

// The screen a view belongs to, by its class name.
std::string screenOf(const ui::View& view) {
  // The tree owns every view above this one, so plain pointers to them stay good.
  for (const ui::View* current = &view; current; current = current->superview().get()) {
    if (auto screen = current->owningViewController()) return screen->displayName();
  }
  return "Window";
}

std::string imageName(const std::shared_ptr<const ui::Image>& image) {
  return image ? image->name().value_or("(unnamed)") : std::string();
}

// As the shell prints it.
std::string describeButton(const ui::Button& button) {
  if (const auto title = nonEmpty(button.currentTitle()); !title.empty()) return "Button " + quoted(title);
  const auto image = button.currentImage();
  if (!button.accessibilityIdentifier().empty()) {
    return "Button " + bracketed(button.accessibilityIdentifier()) +
           (image ? " (picture " + imageName(image) + ")" : " (no picture)");
  }
  return "Button " + bracketed(imageName(image));
}

// A label with text or a picture that loaded, in `view` or inside it.
bool showsSomething(const std::shared_ptr<ui::View>& view) {
  return !ui::VisibleHierarchy::walk(view, [](const std::shared_ptr<ui::View>& inside) {
    if (auto label = std::dynamic_pointer_cast<ui::Label>(inside)) return nonEmpty(label->text()).empty();
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(inside)) return picture->image() == nullptr;
    return true;
  });
}

bool showsItself(const std::shared_ptr<ui::Button>& button) {
  return !nonEmpty(button->currentTitle()).empty() || button->currentImage() || showsSomething(button);
}

// What may name a control from beside it. A switch at the end of a line is named by the line's text,
// whether a label or a field shows it; a field is not named by another field's text.
enum class Namers { labels, labelsAndFields };

std::string textBeside(const std::shared_ptr<ui::View>& view, Namers namers) {
  if (!ui::VisibleHierarchy::isShown(*view)) return {};
  if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) return nonEmpty(label->text());
  const auto field = std::dynamic_pointer_cast<ui::TextField>(view);
  return field && namers == Namers::labelsAndFields ? ui::VisibleHierarchy::shownText(*field) : std::string();
}

// The gap between two frames; none where they touch or overlap.
double gapBetween(const ui::Rect& a, const ui::Rect& b) {
  const double across = std::max({0.0, a.minX() - b.maxX(), b.minX() - a.maxX()});
  const double down = std::max({0.0, a.minY() - b.maxY(), b.minY() - a.maxY()});
  return std::hypot(across, down);
}

// Whether text shown by `namer` could name `view`: a label names fields and switches, a field's
// text names switches.
bool couldName(const ui::View& namer, const ui::View& view) {
  if (!ui::VisibleHierarchy::isShown(view)) return false;
  if (dynamic_cast<const ui::Switch*>(&view)) return true;
  return dynamic_cast<const ui::Label*>(&namer) && dynamic_cast<const ui::TextField*>(&view);
}

// How far above a control its label may end: the gap between two lines of a form, not a screen's
// height.
constexpr double kLabelAboveGap = 16;

// Whether text in `namer` stands where a person reads it as the name of what is at `control`: on the
// same line, or just above it.
bool standsBesideOrJustAbove(const ui::Rect& namer, const ui::Rect& control) {
  const bool sameLine = namer.minY() < control.maxY() && control.minY() < namer.maxY();
  const bool sameColumn = namer.minX() < control.maxX() && control.minX() < namer.maxX();
  const double above = control.minY() - namer.maxY();
  return sameLine || (sameColumn && above >= 0 && above <= kLabelAboveGap);
}

// Text beside `control`: shown in the view that holds it, beside or just above it, by a view that
// stands no nearer to any other control it could name. A label names the field or switch it stands
// beside, not every one in the same holder.
bool labelBeside(const ui::View& control, Namers namers) {
  const auto holder = control.superview();
  if (!holder) return false;
  const auto& beside = holder->subviews();
  const auto namesIt = [&](const ui::View& namer) {
    if (!standsBesideOrJustAbove(namer.frame(), control.frame())) return false;
    const double gap = gapBetween(namer.frame(), control.frame());
    return std::none_of(beside.begin(), beside.end(), [&](const std::shared_ptr<ui::View>& other) {
      return other.get() != &control && other.get() != &namer && couldName(namer, *other) &&
             gapBetween(namer.frame(), other->frame()) < gap;
    });
  };
  return std::any_of(beside.begin(), beside.end(), [&](const std::shared_ptr<ui::View>& view) {
    return view.get() != &control && !textBeside(view, namers).empty() && namesIt(*view);
  });
}

// A field's leading side view shows what it is for: a picture of the service it searches, a chip of
// the contact it searches by. The trailing side holds the field's own buttons (an eye, a clear
// button), which say what they do, not what the field is for; so does a button on either side.
bool sideViewShows(const ui::TextField& field) {
  const auto side = field.leftView();
  return side && !std::dynamic_pointer_cast<ui::Button>(side) && ui::VisibleHierarchy::isShown(*side) &&
         showsSomething(side);
}

bool hasTapRecognizer(const ui::View& view) {
  const auto& recognizers = view.gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
    return std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer) != nullptr;
  });
}

bool hasAnyAction(const ui::Control& control) {
  static constexpr std::array kEvents = {ui::ControlEvent::touchDown, ui::ControlEvent::touchUpInside,
                                         ui::ControlEvent::primaryActionTriggered,
                                         ui::ControlEvent::valueChanged};
  return std::any_of(kEvents.begin(), kEvents.end(), [&](auto event) { return control.hasActions(event); }) ||
         hasTapRecognizer(control);
}

bool sizeless(const ui::Rect& frame) { return frame.width() <= 0 || frame.height() <= 0; }

// Whether a person can drag `scroll` far enough that `point`, in its content's coordinates, shows:
// the offsets a drag reaches run from the content's inset near corner to where its inset far edge
// meets the view's. A scroll view of no size shows nothing, however far it is scrolled.
bool scrollsTo(const ui::ScrollView& scroll, ui::Point point) {
  const ui::Rect shown = scroll.bounds();
  if (!scroll.isScrollEnabled() || shown.isEmpty()) return false;
  const auto inset = scroll.adjustedContentInset();
  const ui::Size content = scroll.contentSize();
  const auto within = [](double at, double nearEdge, double farEdge, double extent) {
    return at >= nearEdge && at < std::max(farEdge, nearEdge + extent);
  };
  return within(point.x, -inset.left, content.width + inset.right, shown.width()) &&
         within(point.y, -inset.top, content.height + inset.bottom, shown.height());
}

// The part of a scroll view, in the window, that the bars over it leave in sight.
ui::Rect uncoveredPart(const ui::ScrollView& scroll) {
  auto part = scroll.frameInWindow();
  part.size.height =
      std::max(0.0, part.height() - (scroll.adjustedContentInset().bottom - scroll.contentInset().bottom));
  return part;
}

// What a scroll view holds beyond the part it shows (rows scrolled away, pages a pager is not
// turned to) waits there until a person scrolls it into sight: its centre lies outside the shown
// part of a scroll view around it, and each such scroll view, from the innermost out, can be
// scrolled to where the ones inside it brought it. Where one cannot, a person never meets it there.
bool waitsToBeScrolledIn(const ui::View& view) {
  const ui::Rect frame = view.frameInWindow();
  ui::Point centre{frame.midX(), frame.midY()};
  bool beyondShownPart = false;
  for (auto holder = view.superview(); holder; holder = holder->superview()) {
    const auto scroll = dynamic_cast<const ui::ScrollView*>(holder.get());
    const ui::Rect shown = scroll ? uncoveredPart(*scroll) : ui::Rect();
    if (!scroll || shown.contains(centre)) continue;
    if (!scrollsTo(*scroll, scroll->convertFromWindow(centre))) return false;
    beyondShownPart = true;
    // Scrolled in, it shows within this scroll view.
    if (centre.x < shown.minX() || centre.x >= shown.maxX()) centre.x = shown.midX();
    if (centre.y < shown.minY() || centre.y >= shown.maxY()) centre.y = shown.midY();
  }
  return beyondShownPart;
}

class Auditor {
 public:
  explicit Auditor(ui::Window& window) : window_(window) {}

  std::vector<ControlProblem> run() {
    window_.layoutIfNeeded();
    for (const auto& layer : ui::VisibleHierarchy::layers(window_)) {
      ui::VisibleHierarchy::walk(layer, [this](const std::shared_ptr<ui::View>& view) {
        look(view);
        return true;
      });
    }
    return std::move(problems_);
  }

 private:
  void look(const std::shared_ptr<ui::View>& view) {
    // Out of sight until a person scrolls it in, it is reached then; it is named and does
    // something now.
    const Reach reach = waitsToBeScrolledIn(*view) ? Reach::afterScrolling : Reach::now;
    if (auto control = std::dynamic_pointer_cast<ui::Control>(view)) return lookAtControl(control, reach);
    if (!view->accessibilityIdentifier().empty() && hasTapRecognizer(*view))
      return lookAtTappedView(view, reach);
    if (auto bar = std::dynamic_pointer_cast<ui::NavigationBar>(view)) {
      if (const auto top = bar->topItem()) {
        for (const auto& item : top->leftBarButtonItems()) lookAtBarItem(*item, bar, reach);
        for (const auto& item : top->rightBarButtonItems()) lookAtBarItem(*item, bar, reach);
      }
    } else if (auto toolbar = std::dynamic_pointer_cast<ui::Toolbar>(view)) {
      // A toolbar's custom views are inside it, where the walk finds them.
      for (const auto& item : toolbar->items()) {
        if (!item->customView()) lookAtBarItem(*item, toolbar, reach);
      }
    } else if (auto tabBar = std::dynamic_pointer_cast<ui::TabBar>(view)) {
      lookAtTabs(tabBar, reach);
    }
  }

  enum class Reach { now, afterScrolling };

  void lookAtControl(const std::shared_ptr<ui::Control>& control, Reach reach) {
    if (!control->isEnabled() || !control->takesTouchesUpTheTree()) return;
    std::string name = control->className();
    bool named = true;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(control)) {
      name = describeButton(*button);
      named = showsItself(button);
      if (!hasAnyAction(*button)) add(*control, name, ControlAudit::kInert);
    } else if (auto field = std::dynamic_pointer_cast<ui::TextField>(control)) {
      const auto shown = ui::VisibleHierarchy::shownText(*field);
      name = "TextField " + (field->accessibilityIdentifier().empty() ? quoted(shown)
                                                                      : bracketed(field->accessibilityIdentifier()));
      named = !shown.empty() || labelBeside(*field, Namers::labels) || sideViewShows(*field);
    } else if (std::dynamic_pointer_cast<ui::Switch>(control)) {
      const auto& identifier = control->accessibilityIdentifier();
      name = "Switch" + (identifier.empty() ? std::string() : " " + quoted(identifier));
      named = labelBeside(*control, Namers::labelsAndFields);
    }
    if (!named) add(*control, name, ControlAudit::kUnnamed);
    lookAtReach(control, name, reach);
  }

  // A view a person taps by its name, as a control.
  void lookAtTappedView(const std::shared_ptr<ui::View>& view, Reach reach) {
    if (!view->takesTouchesUpTheTree()) return;
    const auto name = "View " + bracketed(view->accessibilityIdentifier());
    if (!showsSomething(view)) add(*view, name, ControlAudit::kUnnamed);
    lookAtReach(view, name, reach);
  }

  void lookAtReach(const std::shared_ptr<ui::View>& view, const std::string& name, Reach reach) {
    if (sizeless(view->frame())) return add(*view, name, ControlAudit::kSizeless);
    for (auto holder = view->superview(); holder && holder.get() != &window_; holder = holder->superview()) {
      if (sizeless(holder->frame())) return add(*view, name, ControlAudit::kClipped);
    }
    const ui::Rect frame = view->frameInWindow();
    if (reach == Reach::now)
      lookAtTouch(*view, name, driver_.reachability(view), {frame.midX(), frame.midY()});
  }

  // What a tap at `place` met on its way to `view`, as `reached` says.
  void lookAtTouch(const ui::View& view, const std::string& name, const ui::ActionResult& reached,
                   ui::Point place) {
    if (reached) return;
    auto problem = withoutSubject(reached.failureReason());
    if (problem == ControlAudit::kCovered) {
      const auto hit = ui::VisibleHierarchy::hitTest(window_, place);
      // A screen or alert presented over this one, or the filter panel and its dimmed backdrop the
      // search screen raises over itself, is what a person uses now; the controls behind it wait
      // for it to go.
      const bool inFront = hit && (layerOf(*hit) > layerOf(view) || raisedSearchPanelOver(*hit, view));
      if (inFront && hit->isDescendant(window_)) return;
      if (hit) problem = coverer(hit, view).value_or(problem);
    }
    add(view, name, problem);
  }

  // Where the view stands among the window's layers, back to front.
  std::size_t layerOf(const ui::View& view) const {
    const ui::View* top = &view;
    while (top->superview() && top->superview().get() != &window_) top = top->superview().get();
    const auto& layers = window_.subviews();
    const auto found = std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer.get() == top; });
    return static_cast<std::size_t>(found - layers.begin());
  }

  // Whether `hit` lies in the search screen's filter panel or its dimmed backdrop, raised by its z
  // position over the view holding `covered`, where both stand side by side in the view that holds
  // them both. Another view raised so covers what lies under it.
  static bool raisedSearchPanelOver(const ui::View& hit, const ui::View& covered) {
    const ui::View* hitSide = &hit;
    while (hitSide->superview() && !covered.isDescendant(*hitSide->superview())) {
      hitSide = hitSide->superview().get();
    }
    const auto holder = hitSide->superview();
    if (!holder || covered.isDescendant(*hitSide)) return false;
    const auto screen = hitSide->owningViewController();
    const bool searchPanel = hitSide->tag() == searchkit::FilterButtonView::kDimmingViewTag ||
                             (screen && screen->displayName() == kFilterPanelScreen);
    const ui::View* coveredSide = &covered;
    while (coveredSide->superview() && coveredSide->superview() != holder) {
      coveredSide = coveredSide->superview().get();
    }
    return searchPanel && hitSide->layer().zPosition > coveredSide->layer().zPosition;
  }

  // What covers `covered`: the outermost view over it, holding the hit but not `covered`, that
  // names itself, as "is covered by NAME"; from a window shown over the app's, the outermost there.
  static std::optional<std::string> coverer(std::shared_ptr<ui::View> hit, const ui::View& covered) {
    std::optional<std::string> named;
    for (; hit && !covered.isDescendant(*hit); hit = hit->superview()) {
      if (!hit->accessibilityIdentifier().empty()) named = ControlAudit::coveredBy(hit->accessibilityIdentifier());
    }
    return named;
  }

  void lookAtBarItem(const ui::BarButtonItem& item, const std::shared_ptr<ui::View>& bar, Reach reach) {
    if (item.isSpace() || !item.isEnabled()) return;
    std::string name;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(item.customView())) {
      name = "BarButton " + describeButton(*button);
      if (!showsItself(button)) add(*bar, name, ControlAudit::kUnnamed);
      if (!hasAnyAction(*button)) add(*bar, name, ControlAudit::kInert);
    } else if (item.customView()) {
      return;
    } else {
      const auto title = nonEmpty(item.displayTitle());
      name = "BarButton " + (title.empty() ? bracketed(imageName(item.image())) : quoted(title));
      if (title.empty() && !item.image()) add(*bar, name, ControlAudit::kUnnamed);
      if (!item.hasAction()) add(*bar, name, ControlAudit::kInert);
    }
    lookAtPlaceInBar(bar, name, ui::VisibleHierarchy::placeOfBarItems(*bar), reach);
  }

  void lookAtTabs(const std::shared_ptr<ui::TabBar>& tabBar, Reach reach) {
    const auto& items = tabBar->items();
    for (std::size_t index = 0; index < items.size(); ++index) {
      const auto title = nonEmpty(items[index]->title());
      const bool pictured = items[index]->image() != nullptr;
      const auto name =
          "Tab " + (title.empty() && pictured ? bracketed(imageName(items[index]->image())) : quoted(title));
      if (title.empty() && !pictured) add(*tabBar, name, ControlAudit::kUnnamed);
      lookAtPlaceInBar(tabBar, name, ui::VisibleHierarchy::placeOfTab(*tabBar, index), reach);
    }
  }

  // A bar's items have no views of their own: a tap at their place in the bar reaches them.
  void lookAtPlaceInBar(const std::shared_ptr<ui::View>& bar, const std::string& name, ui::Point place,
                        Reach reach) {
    if (reach == Reach::now)
      lookAtTouch(*bar, name, ui::VisibleHierarchy::touchLandsIn(window_, bar, place, "the view"), place);
  }

  void add(const ui::View& where, std::string control, std::string problem) {
    ControlProblem found{screenOf(where), std::move(control), std::move(problem)};
    if (std::find(problems_.begin(), problems_.end(), found) == problems_.end()) problems_.push_back(std::move(found));
  }

  // "the view is covered by another view" as "is covered by another view".
  static std::string withoutSubject(const std::string& reason) {
    static constexpr std::string_view kSubject = "the view ";
    return reason.starts_with(kSubject) ? reason.substr(kSubject.size()) : reason;
  }

  ui::Window& window_;
  ui::ScreenDriver driver_;
  std::vector<ControlProblem> problems_;
};

}  // namespace

std::ostream& operator<<(std::ostream& stream, const ControlProblem& problem) {
  return stream << problem.screen << ": " << problem.control << " " << problem.problem;
}

std::vector<ControlProblem> ControlAudit::ofKeyWindow() {
  const auto window = ui::Application::shared().keyWindow();
  return window ? Auditor(*window).run() : std::vector<ControlProblem>();
}

std::vector<ControlProblem> ControlAudit::unexplained(const std::vector<ControlProblem>& problems) {
  std::vector<ControlProblem> left;
  std::copy_if(problems.begin(), problems.end(), std::back_inserter(left),
               [](const ControlProblem& problem) { return !isKept(problem); });
  return left;
}

void ControlAudit::failOnUnexplained(const std::string& where) {
  for (const auto& problem : unexplained(ofKeyWindow())) ADD_FAILURE() << where << ": " << problem;
}

}  // namespace testsupport
