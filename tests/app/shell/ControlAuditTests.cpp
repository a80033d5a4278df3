#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AppAssets.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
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
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/support/ControlAudit.h"

namespace shelltest {
namespace {

namespace ui = platform::ui;
using testsupport::ControlAudit;
using testsupport::ControlProblem;

// One of each fault a person meets, beside controls that have none.
class FaultyControlsScreen : public ui::ViewController {
 public:
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    withAction(add(root, "Save", 100));
    withAction(add(root, "", 150));
    add(root, "Dead", 200);
    withAction(add(root, "Hidden", 250));
    root->addSubview(std::make_shared<ui::View>(ui::Rect(0, 250, 390, 44)));
    // Behind a panel the screen raises over itself, waiting for it to go.
    auto raised = std::make_shared<ui::View>(ui::Rect(230, 300, 150, 44));
    raised->layer().zPosition = 1;
    root->addSubview(raised);
    auto behindPanel = withAction(add(root, "Behind panel", 300));
    behindPanel->setFrame({230, 300, 150, 44});
    auto flat = withAction(add(root, "Flat", 300));
    flat->setFrame({20, 300, 0, 0});
    // A switch with nothing that says what it turns on, and one with its label.
    root->addSubview(std::make_shared<ui::Switch>(ui::Rect(20, 350, 51, 31)));
    auto row = std::make_shared<ui::View>(ui::Rect(0, 390, 390, 44));
    row->addSubview(label("Alerts"));
    row->addSubview(std::make_shared<ui::Switch>(ui::Rect(300, 6, 51, 31)));
    root->addSubview(row);
    // Named only for the shell: no picture loaded, and one whose picture did.
    auto bare = withAction(add(root, "", 440));
    bare->setAccessibilityIdentifier("buttonAdd");
    auto pictured = withAction(add(root, "", 490));
    pictured->setAccessibilityIdentifier("buttonEdit");
    pictured->setImage(ui::Image::make("edit", {24, 24}));
    // Inside a parent of no size, and under a bar laid over it.
    auto folded = std::make_shared<ui::View>(ui::Rect(20, 540, 0, 0));
    auto inFold = withAction(add(folded, "Folded", 0));
    inFold->setFrame({0, 0, 200, 44});
    root->addSubview(folded);
    withAction(add(root, "Under bar", 590));
    root->addSubview(std::make_shared<ui::Toolbar>(ui::Rect(0, 580, 390, 64)));
    // A field that shows nothing to know it by, and one with the label beside it.
    auto blank = std::make_shared<ui::TextField>(ui::Rect(20, 660, 200, 34));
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
    emptySide->setLeftView(std::make_shared<ui::View>(ui::Rect(0, 0, 24, 24)));
    emptySide->setLeftViewMode(ui::TextFieldViewMode::always);
    root->addSubview(emptySide);
    // A view tapped by its name that shows nothing.
    auto chip = std::make_shared<ui::View>(ui::Rect(300, 100, 40, 40));
    chip->setAccessibilityIdentifier("chip");
    chip->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    root->addSubview(chip);
    // Half scrolled out of a scroll view, waiting for a person to scroll it in; and half off the
    // screen's edge, where no scrolling brings it.
    auto strip = std::make_shared<ui::ScrollView>(ui::Rect(0, 750, 390, 44));
    strip->setContentSize({600, 44});
    auto scrolled = withAction(add(strip, "Scrolled", 0));
    scrolled->setFrame({300, 0, 200, 44});
    root->addSubview(strip);
    auto offEdge = withAction(add(root, "Off edge", 796));
    offEdge->setFrame({300, 796, 200, 44});
    setView(root);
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
  static std::shared_ptr<ui::Button> add(const std::shared_ptr<ui::View>& root, const std::string& title, double y) {
    auto button = std::make_shared<ui::Button>(ui::Rect(20, y, 200, 44));
    if (!title.empty()) button->setTitle(title);
    root->addSubview(button);
    return button;
  }
  static std::shared_ptr<ui::Button> withAction(std::shared_ptr<ui::Button> button) {
    button->addAction([](ui::Control&) {}, ui::ControlEvent::touchUpInside);
    return button;
  }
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
    std::map<std::pair<std::string, std::string>, ui::Storyboard::SceneFactory> scenes;
    std::map<std::string, ui::Nib::Factory> nibs;
    alsoAfterEachStep([&] {
      auto& storyboards = ui::StoryboardRegistry::shared();
      for (const auto& [storyboard, identifier] : storyboards.scenes()) {
        scenes.insert_or_assign({storyboard, identifier}, *storyboards.sceneFactory(storyboard, identifier));
      }
      for (const auto& name : ui::NibRegistry::shared().names()) {
        nibs.insert_or_assign(name, *ui::NibRegistry::shared().factory(name));
      }
    });
    const auto script = device.path() / "signed-in-search.keyvant";
    std::ofstream(script) << kReportSearchedCommands;
    const auto run = runScriptFile(script);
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
      {"FaultyControlsScreen", "Button \"Off edge\"", ControlAudit::kOutOfTouch},
      {"NavigationController", "BarButton []", ControlAudit::kUnnamed},
      {"NavigationController", "BarButton \"Done\"", ControlAudit::kInert},
      {"TabBarController", "Tab \"\"", ControlAudit::kUnnamed},
  };
  auto found = ControlAudit::ofKeyWindow();
  std::sort(found.begin(), found.end(), [&](const auto& a, const auto& b) {
    const auto place = [&](const ControlProblem& problem) {
      return std::find(expected.begin(), expected.end(), problem) - expected.begin();
    };
    return place(a) < place(b);
  });
  EXPECT_EQ(found, expected);
}

// Every scene of the app's, the search kit's and the analytics SDK's storyboards, shown on its own
// on a phone once a person has signed in and searched (the kit registers its scenes when it
// starts): every control on it can be named, does something and is in reach.
TEST_F(ControlAuditTest, EveryRegisteredSceneShowsOnlyControlsAPersonCanUse) {
  ASSERT_NO_FATAL_FAILURE(signInAndSearch());

  const auto scenes = ui::StoryboardRegistry::shared().scenes();
  ASSERT_FALSE(scenes.empty());
  for (const auto& [storyboardName, identifier] : scenes) {
    SCOPED_TRACE(storyboardName + " " + identifier);
    const auto storyboard = ui::Storyboard::named(storyboardName);
    auto screen = storyboard ? storyboard->instantiateViewController(identifier) : nullptr;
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

}  // namespace
}  // namespace shelltest
