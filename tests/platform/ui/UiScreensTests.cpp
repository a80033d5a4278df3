/*
 * Exercises view controllers through their loading, outlets, titles, containment and inherited
 * appearance. The sample screens override the lifecycle hooks to count or record calls, and the
 * tests compare those records in exact order. The containment test has its screens write to one
 * shared journal, so entries from different objects can be read as a single sequence. It clears
 * that journal between steps, so each comparison covers only the calls just made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/RecordingScreen.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace sample {

// A screen that builds its own view and names its outlets, as storyboard scenes do in code.
class GreetingScreen : public ui::ViewController {
 public:
  void loadView() override {
    // Counts the calls, so a test can tell a repeated load from a reused view.
    ++loads;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 480));
    greeting = std::make_shared<ui::Label>();
    root->addSubview(greeting);
    setView(root);
    registerOutlet("greeting", greeting);
  }
  // Relies on loadView having already created the label.
  void viewDidLoad() override { greeting->setText("Hello"); }
  void viewWillLayoutSubviews() override { layoutCalls.push_back("will"); }
  void viewDidLayoutSubviews() override { layoutCalls.push_back("did"); }

  int loads = 0;
  // This is an owning reference besides the one the root view holds, so the label lives until both
  // are gone.
  std::shared_ptr<ui::Label> greeting;
  std::vector<std::string> layoutCalls;
};

// The parameter is unused in the body; it only gives the type a templated name for the display
// name test.
template <class T>
class Wrapper : public ui::ViewController {};

}  // namespace sample

namespace {

class UiScreens : public uitest::UiFixture {};

TEST_F(UiScreens, TheViewLoadsOnceOnFirstUse) {
  auto screen = std::make_shared<sample::GreetingScreen>();
  // Asking whether the view is loaded must not load it; the first call to view() does.
  EXPECT_FALSE(screen->isViewLoaded());
  auto view = screen->view();
  screen->view();
  EXPECT_EQ(screen->loads, 1);
  EXPECT_EQ(screen->greeting->text(), "Hello");
  EXPECT_EQ(view->owningViewController(), screen);
  EXPECT_EQ(screen->outlet("greeting"), screen->greeting);
  EXPECT_EQ(screen->outlet("missing"), nullptr);

  // One layout pass calls each hook once, in this order.
  view->layoutIfNeeded();
  EXPECT_EQ(screen->layoutCalls, (std::vector<std::string>{"will", "did"}));

  // A controller that does not override loadView still gets a view, sized to the screen.
  auto plain = std::make_shared<ui::ViewController>();
  EXPECT_EQ(plain->view()->frame(), ui::Application::shared().screenBounds());
}

TEST_F(UiScreens, OutletsDoNotKeepTheirViewsAlive) {
  auto screen = std::make_shared<sample::GreetingScreen>();
  screen->loadViewIfNeeded();
  // Both owners have to let go: the root view here and the screen's own field on the next line.
  // The outlet then reads as null, just like a name that was not registered.
  screen->greeting->removeFromSuperview();
  screen->greeting.reset();
  EXPECT_EQ(screen->outlet("greeting"), nullptr);
}

TEST_F(UiScreens, TheTitleIsAlsoTheNavigationAndTabTitle) {
  auto screen = std::make_shared<ui::ViewController>();
  screen->setTitle("Inbox");
  EXPECT_EQ(screen->navigationItem().title(), "Inbox");
  EXPECT_EQ(screen->tabBarItem()->title(), "Inbox");
  // The tab item has already been read once, so this checks that a later title still reaches it.
  screen->setTitle("Archive");
  EXPECT_EQ(screen->tabBarItem()->title(), "Archive");
}

// Adds the move calls to what the recording screen logs, writing "none" for a null parent. The
// test must point the journal field at the same journal it passes to the constructor; otherwise
// the move entries land in the separate one created by default.
class ContainmentJournal : public uitest::RecordingScreen {
 public:
  using RecordingScreen::RecordingScreen;
  void willMove(const std::shared_ptr<ui::ViewController>& parent) override {
    journal->push_back(std::string("willMove:") + (parent ? parent->displayName() : "none"));
  }
  void didMove(const std::shared_ptr<ui::ViewController>& parent) override {
    journal->push_back(std::string("didMove:") + (parent ? parent->displayName() : "none"));
  }
  uitest::Journal journal = uitest::makeJournal();
};

TEST_F(UiScreens, ChildrenJoinAndLeaveWithMoveCallsAndAppearWithAShowingParent) {
  auto journal = uitest::makeJournal();
  auto parent = std::make_shared<uitest::RecordingScreen>("parent", journal);
  auto other = std::make_shared<uitest::RecordingScreen>("other", journal);
  auto child = std::make_shared<ContainmentJournal>("child", journal);
  child->journal = journal;
  auto window = showInKeyWindow(parent);
  // Drops whatever showing the parent logged, leaving only the child's entries to compare.
  journal->clear();

  parent->addChild(child);
  // The parent is already showing, so adding the child also loads it and makes it appear. No
  // "didMove:parent" is expected, as addChild does not send it.
  EXPECT_EQ(*journal, (std::vector<std::string>{"willMove:parent", "child.load", "child.willAppear",
                                                "child.didAppear"}));
  journal->clear();
  other->addChild(child);  // moving takes it from its old parent
  EXPECT_EQ(child->parent(), other);
  EXPECT_TRUE(parent->children().empty());
  child->addChild(other);  // a screen cannot go inside its own child
  EXPECT_EQ(other->parent(), nullptr);
  // The first entry comes from leaving the old parent and the second from joining the new one. The
  // refused addChild logs nothing.
  EXPECT_EQ(*journal, (std::vector<std::string>{"didMove:none", "willMove:other"}));

  journal->clear();
  parent->addChild(child);
  child->removeFromParent();
  // The first two entries come from moving back, which logs no second load or appearance. The last
  // three come from removeFromParent: the child disappears first and is then told it has no
  // parent.
  EXPECT_EQ(*journal, (std::vector<std::string>{"didMove:none", "willMove:parent", "child.willDisappear",
                                                "child.didDisappear", "didMove:none"}));
}

TEST_F(UiScreens, DisplayNamesDropNamespacesButKeepTemplateArguments) {
  EXPECT_EQ(sample::GreetingScreen().displayName(), "GreetingScreen");
  // Only the outer type loses its namespace; the argument stays qualified.
  EXPECT_EQ(sample::Wrapper<sample::GreetingScreen>().displayName(), "Wrapper<sample::GreetingScreen>");
  EXPECT_EQ(ui::ViewController().displayName(), "ViewController");
}

TEST_F(UiScreens, ChildrenInheritTheOverriddenAppearance) {
  auto parent = std::make_shared<ui::ViewController>();
  auto child = std::make_shared<ui::ViewController>();
  parent->addChild(child);
  // Set after the child was added, so the child has to pick up a later change and not just the
  // value at joining time.
  parent->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  EXPECT_EQ(child->traitCollection().userInterfaceStyle, ui::UserInterfaceStyle::dark);
  auto label = std::make_shared<ui::Label>();
  // The label has no override either; it gets the dark style through the view of the child
  // controller.
  child->view()->addSubview(label);
  EXPECT_EQ(label->traitCollection().userInterfaceStyle, ui::UserInterfaceStyle::dark);

  child->setNeedsStatusBarAppearanceUpdate();
  child->setNeedsStatusBarAppearanceUpdate();
  // Requests are counted one by one, not merged.
  EXPECT_EQ(child->statusBarAppearanceUpdates(), 2);
}

}  // namespace
