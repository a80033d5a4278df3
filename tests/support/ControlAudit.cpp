#include "tests/support/ControlAudit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/PVDIYContainerViewController.h"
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
    {"PVAppSearchViewController", "Button \"Done\"", ControlAudit::kInert, "the drawer's Done is laid out without behaviour"},
    {"PVSupportViewController", "Button [buttonCall] (no picture)", ControlAudit::kInert,
     "the call button has no action of its own"},
    {"PVBackupCodeViewController", "Button \"Share\"", ControlAudit::kCovered,
     "the notice the screen opens as it appears stands over it until OK"},
    // Pulled down, never tapped.
    {nullptr, "RefreshControl", ControlAudit::kCovered, "a refresh control is pulled"},
    {nullptr, "RefreshControl", ControlAudit::kOutOfTouch, "a refresh control is pulled"},
    {nullptr, "RefreshControl", ControlAudit::kSizeless, "a refresh control is pulled"},
    {nullptr, nullptr, ControlAudit::coveredBy(ui::CoachMarksController::kOverlayIdentifier),
     "the tour's marks lie over the screen on purpose until a person closes them"},
    {nullptr, nullptr, ControlAudit::coveredBy(keyvant::PVDIYContainerViewController::kOverlayIdentifier),
     "the feature cards lie over the shell's screens on purpose until a person minimises or closes them"},
    {"FilterViewController", nullptr, ControlAudit::coveredBy(searchkit::DatePickerView::kIdentifier),
     "the date sheet lies over the filters until Cancel or Apply"},
};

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

// Text beside `control`: shown in the view that holds it.
bool labelBeside(const ui::View& control, Namers namers) {
  const auto holder = control.superview();
  if (!holder) return false;
  const auto& beside = holder->subviews();
  return std::any_of(beside.begin(), beside.end(), [&](const std::shared_ptr<ui::View>& view) {
    return view.get() != &control && !textBeside(view, namers).empty();
  });
}

// A field's side views show what it is for: a picture of the service it searches, a chip of the
// contact it searches by.
bool sideViewShows(const ui::TextField& field) {
  const auto shows = [](const std::shared_ptr<ui::View>& side) {
    return side && ui::VisibleHierarchy::isShown(*side) && showsSomething(side);
  };
  return shows(field.leftView()) || shows(field.rightView());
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

// What a scroll view holds beyond the part it shows waits there until a person scrolls it into
// sight: the view's centre lies outside the shown part of a scroll view around it. A scroll view of
// no size shows nothing, however far it is scrolled.
bool scrolledAway(const ui::View& view) {
  const ui::Rect frame = view.frameInWindow();
  const ui::Point centre{frame.midX(), frame.midY()};
  for (auto holder = view.superview(); holder; holder = holder->superview()) {
    const bool scrolls = dynamic_cast<const ui::ScrollView*>(holder.get()) != nullptr;
    if (scrolls && !sizeless(holder->frame()) && !holder->frameInWindow().contains(centre)) return true;
  }
  return false;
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
    // Rows scrolled away and pages a pager is not turned to wait out of sight.
    const ui::Rect frame = view->frameInWindow();
    const bool outOfSight = frame.isEmpty() ? !window_.bounds().contains({frame.midX(), frame.midY()})
                                            : !frame.intersects(window_.bounds());
    if (outOfSight || scrolledAway(*view)) return;
    if (auto control = std::dynamic_pointer_cast<ui::Control>(view)) return lookAtControl(control);
    if (!view->accessibilityIdentifier().empty() && hasTapRecognizer(*view)) return lookAtTappedView(view);
    if (auto bar = std::dynamic_pointer_cast<ui::NavigationBar>(view)) {
      if (const auto top = bar->topItem()) {
        for (const auto& item : top->leftBarButtonItems()) lookAtBarItem(*item, *bar);
        for (const auto& item : top->rightBarButtonItems()) lookAtBarItem(*item, *bar);
      }
    } else if (auto toolbar = std::dynamic_pointer_cast<ui::Toolbar>(view)) {
      // A toolbar's custom views are inside it, where the walk finds them.
      for (const auto& item : toolbar->items()) {
        if (!item->customView()) lookAtBarItem(*item, *toolbar);
      }
    } else if (auto tabBar = std::dynamic_pointer_cast<ui::TabBar>(view)) {
      for (const auto& item : tabBar->items()) {
        if (nonEmpty(item->title()).empty() && !item->image()) add(*tabBar, "Tab \"\"", ControlAudit::kUnnamed);
      }
    }
  }

  void lookAtControl(const std::shared_ptr<ui::Control>& control) {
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
    lookAtReach(control, name);
  }

  // A view a person taps by its name, as a control.
  void lookAtTappedView(const std::shared_ptr<ui::View>& view) {
    if (!view->takesTouchesUpTheTree()) return;
    const auto name = "View " + bracketed(view->accessibilityIdentifier());
    if (!showsSomething(view)) add(*view, name, ControlAudit::kUnnamed);
    lookAtReach(view, name);
  }

  void lookAtReach(const std::shared_ptr<ui::View>& view, const std::string& name) {
    if (sizeless(view->frame())) return add(*view, name, ControlAudit::kSizeless);
    for (auto holder = view->superview(); holder && holder.get() != &window_; holder = holder->superview()) {
      if (sizeless(holder->frame())) return add(*view, name, ControlAudit::kClipped);
    }
    const auto reached = driver_.reachability(view);
    if (reached) return;
    auto problem = withoutSubject(reached.failureReason());
    if (problem == ControlAudit::kCovered) {
      const ui::Rect frame = view->frameInWindow();
      const auto hit = ui::VisibleHierarchy::hitTest(window_, {frame.midX(), frame.midY()});
      // A screen or alert presented over this one, or a panel and its dimmed backdrop a screen
      // raises over itself, is what a person uses now; the controls behind it wait for it to go.
      const bool inFront = hit && (layerOf(*hit) > layerOf(*view) || raisedOver(*hit, *view));
      if (inFront && hit->isDescendant(window_)) return;
      if (hit) problem = coverer(hit, *view).value_or(problem);
    }
    add(*view, name, problem);
  }

  // Where the view stands among the window's layers, back to front.
  std::size_t layerOf(const ui::View& view) const {
    const ui::View* top = &view;
    while (top->superview() && top->superview().get() != &window_) top = top->superview().get();
    const auto& layers = window_.subviews();
    const auto found = std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer.get() == top; });
    return static_cast<std::size_t>(found - layers.begin());
  }

  // Whether `hit` lies in a view raised by its z position over the one holding `covered`, where
  // both stand side by side in the view that holds them both.
  static bool raisedOver(const ui::View& hit, const ui::View& covered) {
    const ui::View* hitSide = &hit;
    while (hitSide->superview() && !covered.isDescendant(*hitSide->superview())) {
      hitSide = hitSide->superview().get();
    }
    const auto holder = hitSide->superview();
    if (!holder || covered.isDescendant(*hitSide)) return false;
    const ui::View* coveredSide = &covered;
    while (coveredSide->superview() && coveredSide->superview() != holder) {
      coveredSide = coveredSide->superview().get();
    }
    return hitSide->layer().zPosition > coveredSide->layer().zPosition;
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

  void lookAtBarItem(const ui::BarButtonItem& item, const ui::View& bar) {
    if (item.isSpace() || !item.isEnabled()) return;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(item.customView())) {
      const auto name = "BarButton " + describeButton(*button);
      if (!showsItself(button)) add(bar, name, ControlAudit::kUnnamed);
      if (!hasAnyAction(*button)) add(bar, name, ControlAudit::kInert);
      return;
    }
    if (item.customView()) return;
    const auto title = nonEmpty(item.displayTitle());
    const auto name = "BarButton " + (title.empty() ? bracketed(imageName(item.image())) : quoted(title));
    if (title.empty() && !item.image()) add(bar, name, ControlAudit::kUnnamed);
    if (!item.hasAction()) add(bar, name, ControlAudit::kInert);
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
