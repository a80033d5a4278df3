/*
 * Puts screens with deliberately unusable controls in the key window and checks that the audit
 * reports exactly those, then turns the same audit on the registered scenes and nibs. The
 * hand-built screens come in two kinds: one screen that holds many faults at once, and a table of
 * small cases laid out by a callback. The scene and nib tests first run a sign-in and search
 * script, because that run is what fills the registries they walk. The audit reads whatever window
 * is key at the moment of the call, so a test makes its window key and lets pending work finish
 * before it looks. The last fixture covers timing instead: a screen that becomes usable only after
 * the test body has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppAssets.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/support/ControlAudit.h"
#include "tests/support/PlatformFixture.h"

namespace shelltest {
namespace {

namespace ui = platform::ui;
using testsupport::ControlAudit;
using testsupport::ControlProblem;

// One of each fault a person meets, beside controls that have none.
class FaultyControlsScreen : public ui::ViewController {
 public:
  // Later subviews lie over earlier ones, so the order of the `addSubview` calls decides what is
  // covered, and frames are spaced so that a control shows just the fault meant for it. A new
  // control needs a free rectangle, or its neighbour turns up as covered too. The switches and
  // text fields have no handler, and the expected list does not call them inert.
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    withAction(add(root, "Save", 100));
    withAction(add(root, "", 150));
    add(root, "Dead", 200);
    withAction(add(root, "Hidden", 250));
    // Added after "Hidden" and spanning y 250 to 294, the same band as the button, so this plain
    // view takes the whole of it.
    root->addSubview(std::make_shared<ui::View>(ui::Rect(0, 250, 390, 44)));
    auto flat = withAction(add(root, "Flat", 300));
    // The size is taken away only after the title and handler are set, which leaves the missing
    // size as the one thing to report.
    flat->setFrame({20, 300, 0, 0});
    // A switch with nothing that says what it turns on, and one with its label.
    root->addSubview(std::make_shared<ui::Switch>(ui::Rect(20, 350, 51, 31)));
    auto row = std::make_shared<ui::View>(ui::Rect(0, 390, 390, 44));
    row->addSubview(label("Alerts"));
    // Shares its row with the "Alerts" label, which ends at x 120 while the switch starts at 300.
    // The row has no other switch or field that the label could belong to.
    row->addSubview(std::make_shared<ui::Switch>(ui::Rect(300, 6, 51, 31)));
    root->addSubview(row);
    // Named only for the shell: no picture loaded, and one whose picture did.
    auto bare = withAction(add(root, "", 440));
    // The identifier changes how the button is printed, "Button [buttonAdd] (no picture)", but the
    // button is still expected as unnamed. The next button differs only in having a picture, and
    // is not expected at all.
    bare->setAccessibilityIdentifier("buttonAdd");
    auto pictured = withAction(add(root, "", 490));
    pictured->setAccessibilityIdentifier("buttonEdit");
    pictured->setImage(ui::Image::make("edit", {24, 24}));
    // Inside a parent of no size, and under a bar laid over it.
    auto folded = std::make_shared<ui::View>(ui::Rect(20, 540, 0, 0));
    auto inFold = withAction(add(folded, "Folded", 0));
    // `add` places a button at x 20; this moves it to its parent's origin. The parent is 0 by 0,
    // so all 200 by 44 points of the button lie outside it, and the expected problem is clipping,
    // not a missing size.
    inFold->setFrame({0, 0, 200, 44});
    root->addSubview(folded);
    withAction(add(root, "Under bar", 590));
    // The bar spans y 580 to 644 and the button 590 to 634, so no part of the button is left
    // uncovered.
    root->addSubview(std::make_shared<ui::Toolbar>(ui::Rect(0, 580, 390, 64)));
    // A field that shows nothing to know it by, and one with the label beside it.
    auto blank = std::make_shared<ui::TextField>(ui::Rect(20, 660, 200, 34));
    // For a text field the identifier only serves to tell it apart in the expected list; a person
    // sees nothing of it, so the field still counts as unnamed.
    blank->setAccessibilityIdentifier("fieldBlank");
    root->addSubview(blank);
    auto labelled = std::make_shared<ui::View>(ui::Rect(0, 700, 390, 44));
    labelled->addSubview(label("Name"));
    auto named = std::make_shared<ui::TextField>(ui::Rect(130, 5, 200, 34));
    named->setAccessibilityIdentifier("fieldName");
    labelled->addSubview(named);
    root->addSubview(labelled);
    // Known by the picture at its side, and not by a side view that shows nothing.
    auto pictureSide = std::make_shared<ui::TextField>(ui::Rect(230, 150, 150, 34));
    pictureSide->setAccessibilityIdentifier("fieldPictured");
    pictureSide->setLeftView(std::make_shared<ui::ImageView>(ui::Image::make("service", {24, 24})));
    pictureSide->setLeftViewMode(ui::TextFieldViewMode::always);
    root->addSubview(pictureSide);
    auto emptySide = std::make_shared<ui::TextField>(ui::Rect(230, 200, 150, 34));
    emptySide->setAccessibilityIdentifier("fieldEmptySide");
    // The side view has a size and is set to show at all times, yet holds no picture. It guards
    // against an audit that accepts any side view as a name.
    emptySide->setLeftView(std::make_shared<ui::View>(ui::Rect(0, 0, 24, 24)));
    emptySide->setLeftViewMode(ui::TextFieldViewMode::always);
    root->addSubview(emptySide);
    // A view tapped by its name that shows nothing.
    auto chip = std::make_shared<ui::View>(ui::Rect(300, 100, 40, 40));
    chip->setAccessibilityIdentifier("chip");
    // The recognizer alone makes this plain view a tap target the audit looks at. It has no
    // handler, and the view is still expected only as unnamed, not as inert.
    chip->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    root->addSubview(chip);
    // Half scrolled out of a scroll view, waiting for a person to scroll it in; and half off the
    // screen's edge, where no scrolling brings it.
    auto strip = std::make_shared<ui::ScrollView>(ui::Rect(0, 750, 390, 44));
    // Content of 600 in a strip of 390 leaves 210 points of scrolling. The button runs from 300 to
    // 500, so scrolling by 110 brings its far end into sight, and it is not expected among the
    // problems.
    strip->setContentSize({600, 44});
    auto scrolled = withAction(add(strip, "Scrolled", 0));
    scrolled->setFrame({300, 0, 200, 44});
    root->addSubview(strip);
    auto offEdge = withAction(add(root, "Off edge", 796));
    // Runs from x 300 to 500 on a root 390 wide: 90 points show and 110 do not. It hangs directly
    // on the root, so unlike "Scrolled" it has no scroll view to bring the rest in.
    offEdge->setFrame({300, 796, 200, 44});
    setView(root);
    // One bar item of each fault: the left one has a handler but neither picture nor title, the
    // right one a title but no handler. Both are expected under NavigationController, not under
    // this screen.
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withImage(nullptr, ui::BarButtonItemStyle::plain,
                                                                        [](ui::BarButtonItem&) {}));
    navigationItem().setRightBarButtonItems({ui::BarButtonItem::withTitle("Done")});
  }

 private:
  static std::shared_ptr<ui::Label> label(const std::string& text) {
    auto label = std::make_shared<ui::Label>(ui::Rect(20, 0, 100, 44));
    label->setText(text);
    return label;
  }
  // Returns a button without a handler, which is reported as inert unless the call is wrapped in
  // `withAction`. An empty title is not set at all, so such a button prints as "Button []".
  static std::shared_ptr<ui::Button> add(const std::shared_ptr<ui::View>& root, const std::string& title, double y) {
    auto button = std::make_shared<ui::Button>(ui::Rect(20, y, 200, 44));
    if (!title.empty()) button->setTitle(title);
    root->addSubview(button);
    return button;
  }
  // The handler does nothing, and that is enough: the audit has to find one attached, not see an
  // effect. Returning the same button lets the call wrap `add` in one expression.
  static std::shared_ptr<ui::Button> withAction(std::shared_ptr<ui::Button> button) {
    button->addAction([](ui::Control&) {}, ui::ControlEvent::touchUpInside);
    return button;
  }
};

// A screen whose controls one case lays out in `fill`.
class CaseScreen : public ui::ViewController {
 public:
  // `fill` is kept and runs when the view loads, not here. Whatever it captures by reference must
  // still be alive when the screen is first shown.
  explicit CaseScreen(std::function<void(ui::View&)> fill) : fill_(std::move(fill)) {}
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    fill_(*root);
    setView(root);
  }

 private:
  std::function<void(ui::View&)> fill_;
};

// Unlike `add` in the screen above, this leaves the button without a parent, so a case can put it
// in a strip, in a holder or at the side of a field.
std::shared_ptr<ui::Button> actionButton(const std::string& title, ui::Rect frame) {
  auto button = std::make_shared<ui::Button>(frame);
  if (!title.empty()) button->setTitle(title);
  button->addAction([](ui::Control&) {}, ui::ControlEvent::touchUpInside);
  return button;
}

std::shared_ptr<ui::Label> labelAt(const std::string& text, ui::Rect frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setText(text);
  return label;
}

std::shared_ptr<ui::TextField> fieldAt(const std::string& identifier, ui::Rect frame) {
  auto field = std::make_shared<ui::TextField>(frame);
  field->setAccessibilityIdentifier(identifier);
  return field;
}

// The identifier does not name the switch for a person: "far" is expected as unnamed below. It is
// printed in quotes there, where a text field's identifier stands in brackets.
std::shared_ptr<ui::Switch> switchAt(const std::string& identifier, ui::Rect frame) {
  auto toggle = std::make_shared<ui::Switch>(frame);
  toggle->setAccessibilityIdentifier(identifier);
  return toggle;
}

// A strip 200 points wide whose content is `contentWidth` wide, holding `held` beyond its shown part.
std::shared_ptr<ui::ScrollView> stripHolding(double y, double contentWidth,
                                             const std::shared_ptr<ui::View>& held) {
  auto strip = std::make_shared<ui::ScrollView>(ui::Rect(0, y, 200, 44));
  strip->setContentSize({contentWidth, 44});
  // Replaces whatever frame the control came with, which is why callers pass `{}`. It then spans x
  // 250 to 350, wholly past the 200 shown points. A content width of 600 allows scrolling by up to
  // 400, and 150 is enough to show it all; a width of 200 allows none.
  held->setFrame({250, 0, 100, 44});
  strip->addSubview(held);
  return strip;
}

// A control that looks usable to a lenient look and that a person still cannot use, beside the
// case the look is lenient for, which it leaves alone.
struct UnusableControlCase {
  const char* what;
  std::function<void(ui::View&)> fill;
  // Done to the tabs once the screen shows.
  std::function<void(ui::TabBarController&)> overTabs;
  // Compared as it stands, without sorting, so entries must follow the order in which the audit
  // reports them. An empty list would mean that the whole case is usable.
  std::vector<ControlProblem> expected;
};

const UnusableControlCase kUnusableControlCases[] = {
    {"beyond the shown part of a scroll view that cannot scroll it into sight; named and acted on though out "
     "of sight",
     [](ui::View& root) {
       // Two ways to be stuck out of sight: here the content is no wider than the strip, and in
       // the next strip there is room to scroll but scrolling is turned off. The three strips
       // after them do scroll, so their buttons are judged on name and action alone.
       root.addSubview(stripHolding(200, 200, actionButton("Narrow content", {})));
       auto locked = stripHolding(250, 600, actionButton("Scrolling off", {}));
       locked->setScrollEnabled(false);
       root.addSubview(locked);
       root.addSubview(stripHolding(300, 600, actionButton("", {})));
       auto idle = std::make_shared<ui::Button>();
       idle->setTitle("Idle");
       root.addSubview(stripHolding(350, 600, idle));
       root.addSubview(stripHolding(400, 600, actionButton("Scrolled in later", {})));
     },
     nullptr,
     {{"CaseScreen", "Button \"Narrow content\"", ControlAudit::kOutOfTouch},
      {"CaseScreen", "Button \"Scrolling off\"", ControlAudit::kOutOfTouch},
      {"CaseScreen", "Button []", ControlAudit::kUnnamed},
      {"CaseScreen", "Button \"Idle\"", ControlAudit::kInert}}},
    {"a field known only by a button at its side",
     [](ui::View& root) {
       // The button at the side has a picture and a handler, so it has no problem of its own; its
       // picture speaks for the button and not for the field. Of the four fields here only the
       // last, with a plain picture on its left, counts as named: a picture on the right or a
       // button on either side does not do.
       auto eye = actionButton("", {0, 0, 24, 24});
       eye->setImage(ui::Image::make("show_password", {24, 24}));
       auto secret = fieldAt("fieldSecret", {20, 200, 200, 34});
       secret->setRightView(eye);
       secret->setRightViewMode(ui::TextFieldViewMode::always);
       root.addSubview(secret);
       auto clear = std::make_shared<ui::ImageView>(ui::Image::make("clear", {24, 24}));
       auto cleared = fieldAt("fieldCleared", {20, 250, 200, 34});
       cleared->setRightView(clear);
       cleared->setRightViewMode(ui::TextFieldViewMode::always);
       root.addSubview(cleared);
       auto leadingButton = actionButton("", {0, 0, 24, 24});
       leadingButton->setImage(ui::Image::make("scan", {24, 24}));
       auto scanned = fieldAt("fieldScanned", {20, 300, 200, 34});
       scanned->setLeftView(leadingButton);
       scanned->setLeftViewMode(ui::TextFieldViewMode::always);
       root.addSubview(scanned);
       auto service = fieldAt("fieldService", {20, 350, 200, 34});
       service->setLeftView(std::make_shared<ui::ImageView>(ui::Image::make("service", {24, 24})));
       service->setLeftViewMode(ui::TextFieldViewMode::always);
       root.addSubview(service);
     },
     nullptr,
     {{"CaseScreen", "TextField [fieldSecret]", ControlAudit::kUnnamed},
      {"CaseScreen", "TextField [fieldCleared]", ControlAudit::kUnnamed},
      {"CaseScreen", "TextField [fieldScanned]", ControlAudit::kUnnamed}}},
    {"under a view raised by its z position that is not the search screen's filter panel",
     [](ui::View& root) {
       auto raised = std::make_shared<ui::View>(ui::Rect(20, 200, 200, 44));
       // The raised view is added before the button, so by order alone the button would lie on
       // top. Only the z position puts the view over it, and an audit that went by subview order
       // would miss this.
       raised->layer().zPosition = 1;
       root.addSubview(raised);
       root.addSubview(actionButton("Behind raised view", {20, 200, 200, 44}));
       auto backdrop = std::make_shared<ui::View>(ui::Rect(20, 300, 200, 44));
       // Raised in just the same way as the view above; the tag is the only difference. The button
       // behind it is left out of the expected list, which pins the exception to this tag and not
       // to raised views in general.
       backdrop->setTag(searchkit::FilterButtonView::kDimmingViewTag);
       backdrop->layer().zPosition = 1;
       root.addSubview(backdrop);
       root.addSubview(actionButton("Behind dimmed backdrop", {20, 300, 200, 44}));
     },
     nullptr,
     {{"CaseScreen", "Button \"Behind raised view\"", ControlAudit::kCovered}}},
    {"wholly off the window where no scroll view brings it",
     [](ui::View& root) {
       root.addSubview(actionButton("Parked", {400, 200, 100, 44}));
       auto list = std::make_shared<ui::ScrollView>(ui::Rect(0, 600, 390, 200));
       list->setContentSize({390, 1000});
       // Starts at y 600 in a list 200 high, so it is out of sight at first. Content of 1000 lets
       // the list scroll by 800, enough to reach it, while "Parked" at x 400 has nothing to move
       // it.
       list->addSubview(actionButton("Below the fold", {20, 600, 200, 44}));
       root.addSubview(list);
     },
     nullptr,
     {{"CaseScreen", "Button \"Parked\"", ControlAudit::kOffScreen}}},
    {"beside a label that stands nearer another field or switch",
     [](ui::View& root) {
       auto names = std::make_shared<ui::View>(ui::Rect(0, 200, 390, 44));
       // The label ends at x 80. `fieldFirst` starts 10 points on and takes the name, so
       // `fieldLast`, 160 points away, is left without one. The switches below repeat this with
       // gaps of 10 and 240.
       names->addSubview(labelAt("Name", {20, 0, 60, 44}));
       names->addSubview(fieldAt("fieldFirst", {90, 5, 130, 34}));
       names->addSubview(fieldAt("fieldLast", {240, 5, 130, 34}));
       root.addSubview(names);
       auto alerts = std::make_shared<ui::View>(ui::Rect(0, 250, 390, 44));
       alerts->addSubview(labelAt("Alerts", {20, 0, 60, 44}));
       alerts->addSubview(switchAt("near", {90, 6, 51, 31}));
       alerts->addSubview(switchAt("far", {320, 6, 51, 31}));
       root.addSubview(alerts);
     },
     nullptr,
     {{"CaseScreen", "TextField [fieldLast]", ControlAudit::kUnnamed},
      {"CaseScreen", "Switch \"far\"", ControlAudit::kUnnamed}}},
    {"in a holder with one label that stands far above it, or below it; named by a label just above or "
     "far along its line",
     [](ui::View& root) {
       auto form = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
       form->addSubview(labelAt("Profile", {20, 100, 350, 30}));
       // The field is the only one in its holder, but the label ends at y 130, 570 points above
       // it. Sharing a holder with a single label must not be enough. The holders added next lie
       // over this form between y 200 and 464, clear of the field at 700.
       form->addSubview(fieldAt("fieldFar", {20, 700, 350, 34}));
       root.addSubview(form);
       auto hinted = std::make_shared<ui::View>(ui::Rect(0, 200, 390, 100));
       hinted->addSubview(fieldAt("fieldOverHint", {20, 0, 350, 34}));
       // Stands only 6 points under the field, closer than the "Email" title is to its own field
       // at 8 points, and still does not name it: a label below reads as a hint.
       hinted->addSubview(labelAt("Used to sign in", {20, 40, 350, 20}));
       root.addSubview(hinted);
       auto titled = std::make_shared<ui::View>(ui::Rect(0, 320, 390, 80));
       titled->addSubview(labelAt("Email", {20, 0, 350, 20}));
       titled->addSubview(fieldAt("fieldUnderTitle", {20, 28, 350, 34}));
       root.addSubview(titled);
       auto line = std::make_shared<ui::View>(ui::Rect(0, 420, 390, 44));
       line->addSubview(labelAt("Alerts", {20, 0, 60, 44}));
       // The same 240 point gap that leaves "far" unnamed in the case before. Here no other switch
       // stands nearer the label, so the name carries along the line.
       line->addSubview(switchAt("atLineEnd", {320, 6, 51, 31}));
       root.addSubview(line);
     },
     nullptr,
     {{"CaseScreen", "TextField [fieldFar]", ControlAudit::kUnnamed},
      {"CaseScreen", "TextField [fieldOverHint]", ControlAudit::kUnnamed}}},
    {"a bar item or tab under a view of its own screen",
     [](ui::View& root) {
       auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 600, 390, 44));
       toolbar->setItems(
           {ui::BarButtonItem::withTitle("Send", ui::BarButtonItemStyle::plain, [](ui::BarButtonItem&) {})});
       root.addSubview(toolbar);
       root.addSubview(std::make_shared<ui::View>(ui::Rect(0, 600, 390, 44)));
     },
     [](ui::TabBarController& tabs) {
       // The bar's frame is read once the window is up, not when the table is built. The view
       // covers the right half of the bar, which with two tabs is the second one, "Other".
       const ui::Rect bar = tabs.tabBar()->frame();
       tabs.view()->addSubview(
           std::make_shared<ui::View>(ui::Rect(bar.midX(), bar.minY(), bar.width() / 2, bar.height())));
     },
     {{"CaseScreen", "BarButton \"Send\"", ControlAudit::kCovered},
      {"TabBarController", "Tab \"Other\"", ControlAudit::kCovered}}},
};

// A phone whose servers know the sample accounts and their search data, as the shell's own do.
class ControlAuditTest : public DemoScriptTest {
 protected:
  ControlAuditTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }

  // Asha signed in and a search run: the app and the search kit registered their scenes, nibs and
  // pictures on the way, and the shell's end forgot them; they are registered again as the road
  // left them.
  void signInAndSearch() {
    // Filled while the script runs, because the registries are empty again once the shell has
    // ended. A scene or nib registered anew in a later step replaces the earlier copy, so the last
    // factory seen is the one put back. The hook writes to these locals by reference, so the
    // script must run before this method returns.
    std::map<std::pair<std::string, std::string>, ui::Storyboard::SceneFactory> scenes;
    std::map<std::string, ui::Nib::Factory> nibs;
    alsoAfterEachStep([&](const std::string&) {
      auto& storyboards = ui::StoryboardRegistry::shared();
      for (const auto& [storyboard, identifier] : storyboards.scenes()) {
        scenes.insert_or_assign({storyboard, identifier}, *storyboards.sceneFactory(storyboard, identifier));
      }
      for (const auto& name : ui::NibRegistry::shared().names()) {
        nibs.insert_or_assign(name, *ui::NibRegistry::shared().factory(name));
      }
    });
    const auto script = device.path() / "signed-in-search.keyvant";
    // The stream is a temporary that closes at the end of this statement, so the commands are on
    // disk before the script is run.
    std::ofstream(script) << kReportSearchedCommands;
    const auto run = runScriptFile(script);
    // A fatal failure returns from this method only, and nothing is registered again. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with registries left
    // as the shell's end left them.
    ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors;
    for (const auto& [scene, factory] : scenes) {
      ui::StoryboardRegistry::shared().registerScene(scene.first, scene.second, factory);
    }
    for (const auto& [name, factory] : nibs) ui::NibRegistry::shared().registerNib(name, factory);
    // The app's pictures went with the shell's end too; its screens name them.
    keyvant::AppAssets::registerAll();
  }
};

TEST_F(ControlAuditTest, NamesEachControlAPersonCannotUseAndLeavesTheOthers) {
  auto screen = std::make_shared<FaultyControlsScreen>();
  auto titled = std::make_shared<ui::ViewController>();
  titled->tabBarItem()->setTitle("Home");
  auto untitled = std::make_shared<ui::ViewController>();
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({ui::NavigationController::withRootViewController(screen), titled, untitled}, false);
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(tabs);
  window->makeKeyAndVisible();
  drainMain();

  // Serves both as the wanted result and as the sort key for what was found, so the order of
  // entries here is free and need not follow the audit's.
  const std::vector<ControlProblem> expected = {
      {"FaultyControlsScreen", "Button []", ControlAudit::kUnnamed},
      {"FaultyControlsScreen", "Button \"Dead\"", ControlAudit::kInert},
      {"FaultyControlsScreen", "Button \"Hidden\"", ControlAudit::kCovered},
      {"FaultyControlsScreen", "Button \"Flat\"", ControlAudit::kSizeless},
      {"FaultyControlsScreen", "Switch", ControlAudit::kUnnamed},
      {"FaultyControlsScreen", "Button [buttonAdd] (no picture)", ControlAudit::kUnnamed},
      {"FaultyControlsScreen", "Button \"Folded\"", ControlAudit::kClipped},
      {"FaultyControlsScreen", "Button \"Under bar\"", ControlAudit::kCovered},
      {"FaultyControlsScreen", "TextField [fieldEmptySide]", ControlAudit::kUnnamed},
      {"FaultyControlsScreen", "TextField [fieldBlank]", ControlAudit::kUnnamed},
      {"FaultyControlsScreen", "View [chip]", ControlAudit::kUnnamed},
      {"FaultyControlsScreen", "Button \"Off edge\"", ControlAudit::kOffScreen},
      {"NavigationController", "BarButton []", ControlAudit::kUnnamed},
      {"NavigationController", "BarButton \"Done\"", ControlAudit::kInert},
      {"TabBarController", "Tab \"\"", ControlAudit::kUnnamed},
  };
  auto found = ControlAudit::ofKeyWindow();
  // Sorts each problem by its place in the expected list. A problem that is not listed gets place
  // 15, one past the last entry, and ends up at the back; a missing or doubled one changes the
  // length. In each case the comparison below fails with the lists lined up for reading.
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    const auto place = [&](const ControlProblem& problem) {
      return std::find(expected.begin(), expected.end(), problem) - expected.begin();
    };
    return place(a) < place(b);
  });
  EXPECT_EQ(found, expected);
}

TEST_F(ControlAuditTest, NamesAControlALenientLookWouldLetThrough) {
  for (const auto& unusable : kUnusableControlCases) {
    SCOPED_TRACE(unusable.what);
    auto navigation =
        ui::NavigationController::withRootViewController(std::make_shared<CaseScreen>(unusable.fill));
    // Both tabs get titles so that the tab bar adds no problem of its own to the case.
    navigation->tabBarItem()->setTitle("Cases");
    auto other = std::make_shared<ui::ViewController>();
    other->tabBarItem()->setTitle("Other");
    auto tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({navigation, other}, false);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    drainMain();
    // Runs after the window is up and the main queue is drained, since it needs the tab bar's
    // frame, and before the audit looks.
    if (unusable.overTabs) unusable.overTabs(*tabs);

    EXPECT_EQ(ControlAudit::unexplained(ControlAudit::ofKeyWindow()), unusable.expected);
  }
}

// Every scene of the app's, the search kit's and the analytics SDK's storyboards, shown on its own
// on a phone once a person has signed in and searched (the kit registers its scenes when it
// starts): every control on it can be named, does something and is in reach.
TEST_F(ControlAuditTest, EveryRegisteredSceneShowsOnlyControlsAPersonCanUse) {
  ASSERT_NO_FATAL_FAILURE(signInAndSearch());

  const auto scenes = ui::StoryboardRegistry::shared().scenes();
  // An empty registry would let the loop below pass without having looked at anything.
  ASSERT_FALSE(scenes.empty());
  for (const auto& [storyboardName, identifier] : scenes) {
    SCOPED_TRACE(storyboardName + " " + identifier);
    const auto storyboard = ui::Storyboard::named(storyboardName);
    auto screen = storyboard ? storyboard->instantiateViewController(identifier) : nullptr;
    // A scene that yields no view controller is passed over, not counted as a failure.
    if (!screen) continue;
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    // What the screen asked the servers for has come back: no loading screen stands over it.
    waitUntilIdle();
    for (const auto& problem : ControlAudit::unexplained(ControlAudit::ofKeyWindow())) {
      ADD_FAILURE() << storyboardName << " " << identifier << ": " << problem;
    }
  }
  waitUntilIdle();
}

// A nib's actions are connected to the owner that loads it, and its texts and pictures are mostly
// the owner's to fill, so those are looked at on the screens the roads reach; on its own, each of
// its controls has a size and is in reach.
TEST_F(ControlAuditTest, EveryRegisteredNibNamesItsControls) {
  ASSERT_NO_FATAL_FAILURE(signInAndSearch());

  const auto names = ui::NibRegistry::shared().names();
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    auto host = std::make_shared<ui::ViewController>();
    host->loadViewIfNeeded();
    // A nib can give several top-level views. All go onto one host, and where two overlap the
    // later one lies on top, which the audit can report as covered.
    for (const auto& view : ui::Nib::named(name)->instantiate()) host->view()->addSubview(view);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    drainMain();
    for (const auto& problem : ControlAudit::unexplained(ControlAudit::ofKeyWindow())) {
      if (problem.problem != ControlAudit::kUnnamed && problem.problem != ControlAudit::kInert) {
        ADD_FAILURE() << name << ": " << problem;
      }
    }
  }
  waitUntilIdle();
}

// A test that ends while the work its last tap set off is still on another thread: that work gives
// the screen's second button its picture as it ends, once the main run loop has turned again.
class ClosingLookTest : public testsupport::PlatformFixture {
 protected:
  // The order matters. The worker may still be blocked on the reply, so it is released first, or
  // the wait could not end; the window goes last, once nothing is left that would change its
  // screen.
  ~ClosingLookTest() override {
    // Should the closing look not have waited, the work still ends before the next test.
    releaseOnce();
    waitUntilIdle();
    window_.reset();
  }

  void show(const std::shared_ptr<ui::ViewController>& screen) {
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(screen);
    window_->makeKeyAndVisible();
    drainMain();
  }
  std::shared_future<void> replied() const { return replied_; }
  // Called from the block the test queues and again from the destructor. Setting a promise twice
  // throws, so the exchange lets just the first call through.
  void releaseOnce() {
    if (!released_.exchange(true)) reply_.set_value();
  }

 private:
  std::promise<void> reply_;
  // Must stay declared after `reply_`, since members are initialised in that order. A promise
  // gives out its future once only, so the shared form is kept and copied to whoever waits.
  std::shared_future<void> replied_ = reply_.get_future().share();
  std::atomic<bool> released_{false};
  // Held by the fixture, not by the test body, so that the screen is still up when the body has
  // returned.
  std::shared_ptr<ui::Window> window_;
};

TEST_F(ClosingLookTest, LooksAtTheScreenOnceWhatTheLastTapSetOffHasEnded) {
  // Has neither title nor identifier, so until its picture arrives the audit would call it
  // unnamed. That makes a look taken too early show up as a failure.
  auto picture = actionButton("", {20, 160, 44, 44});
  auto load = actionButton("Load", {20, 100, 200, 44});
  load->addAction(
      [weakPicture = std::weak_ptr(picture), replied = replied()](ui::Control&) {
        // The wait happens on a global queue because the release is itself a main queue block:
        // waiting on the main thread would keep that block from ever running. The weak pointer
        // keeps the pending work from holding the button alive.
        platform::DispatchQueue::global()->async([weakPicture, replied] {
          replied.wait();
          platform::DispatchQueue::main()->async([weakPicture] {
            if (const auto shown = weakPicture.lock()) shown->setImage(ui::Image::make("avatar", {44, 44}));
          });
        });
      },
      ui::ControlEvent::touchUpInside);
  show(std::make_shared<CaseScreen>([&](ui::View& root) {
    root.addSubview(load);
    root.addSubview(picture);
  }));

  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("Load")));
  // Only queued here, so the reply comes when the main queue next runs and the picture takes a
  // further trip through it. There is no check after this line: the outcome rests on what happens
  // after the body returns.
  platform::DispatchQueue::main()->async([this] { releaseOnce(); });
}

}  // namespace
}  // namespace shelltest
