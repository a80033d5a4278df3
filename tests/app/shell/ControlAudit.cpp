/*
 * Walks the views showing in the key window and lists the controls a person could not use: without
 * a name, without behaviour, or not reachable by a tap. Auditor lays the window out, visits every
 * layer and sends controls down one path and the items of navigation bars, toolbars and tab bars
 * down others. Each finding goes through one method that labels it with its screen and drops
 * repeats. The finished list can then be filtered against a table of accepted findings, which
 * match by exact text, so the descriptions built here and the table's entries have to change
 * together.
 */
#include "tests/app/shell/ControlAudit.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/VisibleHierarchy.h"

namespace shelltest {
namespace {

namespace ui = platform::ui;

// Controls a person meets that are meant to be as they are, each with the reason.
struct KeptControl {
  const char* screen;
  const char* control;
  const char* problem;
  // Read by no code: matching ignores it, so it serves whoever reads the table.
  const char* why;
};

// An entry excuses one problem of one control on one screen, which is why RefreshControl stands
// here twice, once for each problem it can be reported with.
const KeptControl kKeptControls[] = {
    {"PVAppSearchViewController", "Button \"Done\"", ControlAudit::kInert, "the drawer's Done is laid out without behaviour"},
    {"PVSupportViewController", "Button [buttonCall]", ControlAudit::kInert, "the call button has no action of its own"},
    {"PVBackupCodeViewController", "Button \"Share\"", ControlAudit::kCovered,
     "the notice the screen opens as it appears stands over it until OK"},
    // Pulled down, never tapped.
    {"PVAuthHomeViewController", "RefreshControl", ControlAudit::kCovered, "a refresh control is pulled"},
    {"PVAuthHomeViewController", "RefreshControl", ControlAudit::kOutOfTouch, "a refresh control is pulled"},
};

// All three texts must be equal. A button whose title changes from "Done" to "Close" no longer
// matches its entry and is reported again.
bool isKept(const ControlProblem& problem) {
  return std::any_of(std::begin(kKeptControls), std::end(kKeptControls), [&](const KeptControl& kept) {
    return problem.screen == kept.screen && problem.control == kept.control && problem.problem == kept.problem;
  });
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string bracketed(const std::string& name) { return "[" + name + "]"; }

std::string nonEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

// The screen a view belongs to, by its class name.
std::string screenOf(const ui::View& view) {
  // The tree owns every view above this one, so plain pointers to them stay good.
  for (const ui::View* current = &view; current; current = current->superview().get()) {
    // The nearest owner wins, so a view inside a nested controller is reported under that
    // controller and not the one around it.
    if (auto screen = current->owningViewController()) return screen->displayName();
  }
  return "Window";
}

// No image gives an empty string, while an image without a name gives "(unnamed)", so the two stay
// distinct in a report.
std::string imageName(const std::shared_ptr<const ui::Image>& image) {
  return image ? image->name().value_or("(unnamed)") : std::string();
}

// Title first, then identifier, then image name: a button titled "Done" becomes Button "Done", one
// with only the identifier buttonCall becomes Button [buttonCall], and one with none of these
// becomes Button [].
std::string describeButton(const ui::Button& button) {
  if (const auto title = nonEmpty(button.currentTitle()); !title.empty()) return "Button " + quoted(title);
  if (!button.accessibilityIdentifier().empty()) return "Button " + bracketed(button.accessibilityIdentifier());
  return "Button " + bracketed(imageName(button.currentImage()));
}

// Any image counts as a name here, even one that describeButton can only show as [(unnamed)].
bool namesItself(const ui::Button& button) {
  return !nonEmpty(button.currentTitle()).empty() || button.currentImage() ||
         !button.accessibilityIdentifier().empty();
}

// A tap recognizer on the control counts as behaviour too, so a button without any target for
// these events is not inert if it carries one. Other kinds of recognizer do not count.
bool hasAnyAction(const ui::Control& control) {
  static constexpr std::array kEvents = {ui::ControlEvent::touchDown, ui::ControlEvent::touchUpInside,
                                         ui::ControlEvent::primaryActionTriggered,
                                         ui::ControlEvent::valueChanged};
  if (std::any_of(kEvents.begin(), kEvents.end(), [&](auto event) { return control.hasActions(event); })) return true;
  const auto& recognizers = control.gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
    return std::dynamic_pointer_cast<ui::TapGestureRecognizer>(recognizer) != nullptr;
  });
}

class Auditor {
 public:
  explicit Auditor(ui::Window& window) : window_(window) {}

  // Good for one call per Auditor, since the collected problems are moved out at the end.
  std::vector<ControlProblem> run() {
    // The frames read in look() must be current, so pending layout is settled before the walk.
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
    // An empty frame has no area to intersect with, so its centre decides instead: a 0 by 0 button
    // at (10, 10) in a 320 by 480 window is still looked at.
    const bool outOfSight = frame.isEmpty() ? !window_.bounds().contains({frame.midX(), frame.midY()})
                                            : !frame.intersects(window_.bounds());
    if (outOfSight) return;
    // Controls are tried before bars, and a view that is neither is passed over without a finding.
    if (auto control = std::dynamic_pointer_cast<ui::Control>(view)) return lookAtControl(control);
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
        // Only the title counts, so a tab showing just an image is reported. Several such tabs on
        // one screen share this description and end up as a single finding.
        if (nonEmpty(item->title()).empty()) add(*tabBar, "Tab \"\"", ControlAudit::kUnnamed);
      }
    }
  }

  void lookAtControl(const std::shared_ptr<ui::Control>& control) {
    // A control that is disabled or cut off from touches by a view above it is not expected to
    // respond, so nothing is reported for it.
    if (!control->isEnabled() || !control->takesTouchesUpTheTree()) return;
    // Controls other than buttons, text fields and switches keep their class name and count as
    // named; the table's RefreshControl entries rely on this. Only buttons are checked for missing
    // behaviour.
    std::string name = control->className();
    bool named = true;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(control)) {
      name = describeButton(*button);
      named = namesItself(*button);
      if (!hasAnyAction(*button)) add(*control, name, ControlAudit::kInert);
    } else if (auto field = std::dynamic_pointer_cast<ui::TextField>(control)) {
      name = "TextField " + quoted(ui::VisibleHierarchy::shownText(*field));
      named = !ui::VisibleHierarchy::shownText(*field).empty() || !field->accessibilityIdentifier().empty();
    } else if (std::dynamic_pointer_cast<ui::Switch>(control)) {
      // A switch is tapped by its identifier alone.
      named = !control->accessibilityIdentifier().empty();
      name = "Switch" + (named ? " " + quoted(control->accessibilityIdentifier()) : std::string());
    }
    if (!named) add(*control, name, ControlAudit::kUnnamed);
    // The driver's own wording becomes the problem text, so a table entry for a covered or out of
    // touch control applies only while its constant equals that wording without the subject.
    if (auto reached = driver_.reachability(control); !reached) {
      add(*control, name, withoutSubject(reached.failureReason()));
    }
  }

  // Bar items are not views, so the bar stands in for them when the screen is looked up, and their
  // reachability is not tested here.
  void lookAtBarItem(const ui::BarButtonItem& item, const ui::View& bar) {
    if (item.isSpace() || !item.isEnabled()) return;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(item.customView())) {
      const auto name = "BarButton " + describeButton(*button);
      if (!namesItself(*button)) add(bar, name, ControlAudit::kUnnamed);
      if (!hasAnyAction(*button)) add(bar, name, ControlAudit::kInert);
      return;
    }
    // A custom view that is not a button gets no finding as a bar item.
    if (item.customView()) return;
    const auto title = nonEmpty(item.displayTitle());
    const auto name = "BarButton " + (title.empty() ? bracketed(imageName(item.image())) : quoted(title));
    if (title.empty() && !item.image() && item.accessibilityIdentifier().empty()) {
      add(bar, name, ControlAudit::kUnnamed);
    }
    if (!item.hasAction()) add(bar, name, ControlAudit::kInert);
  }

  void add(const ui::View& where, std::string control, std::string problem) {
    ControlProblem found{screenOf(where), std::move(control), std::move(problem)};
    // Two nameless buttons on one screen both read Button [] and would give equal entries, so just
    // the first is kept. The linear search also preserves the order of the walk.
    if (std::find(problems_.begin(), problems_.end(), found) == problems_.end()) problems_.push_back(std::move(found));
  }

  // "the view is covered by another view" as "is covered by another view".
  static std::string withoutSubject(const std::string& reason) {
    static constexpr std::string_view kSubject = "the view ";
    // A reason that does not start with the subject is passed on unchanged.
    return reason.starts_with(kSubject) ? reason.substr(kSubject.size()) : reason;
  }

  // Borrowed, so the window must outlive the Auditor; ofKeyWindow holds it in a local for the
  // whole run.
  ui::Window& window_;
  ui::ScreenDriver driver_;
  std::vector<ControlProblem> problems_;
};

}  // namespace

std::ostream& operator<<(std::ostream& stream, const ControlProblem& problem) {
  return stream << problem.screen << ": " << problem.control << " " << problem.problem;
}

// Without a key window the list is empty, which a caller cannot tell from a window with no
// problems.
std::vector<ControlProblem> ControlAudit::ofKeyWindow() {
  const auto window = ui::Application::shared().keyWindow();
  return window ? Auditor(*window).run() : std::vector<ControlProblem>();
}

// Keeps the order of the findings and leaves the list passed in untouched.
std::vector<ControlProblem> ControlAudit::unexplained(const std::vector<ControlProblem>& problems) {
  std::vector<ControlProblem> left;
  std::copy_if(problems.begin(), problems.end(), std::back_inserter(left),
               [](const ControlProblem& problem) { return !isKept(problem); });
  return left;
}

}  // namespace shelltest
