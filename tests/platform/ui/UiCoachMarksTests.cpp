#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

// Marks over two views of a screen, recording how the walk ended.
class MarkedScreen : public ui::ViewController, public ui::CoachMarksDataSource, public ui::CoachMarksDelegate {
 public:
  void loadView() override {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
    for (double y : {100.0, 300.0}) {
      auto marked = std::make_shared<ui::View>(ui::Rect(20, y, 200, 80));
      root->addSubview(marked);
      views.push_back(marked);
    }
    setView(root);
  }
  int numberOfCoachMarks(ui::CoachMarksController&) override { return static_cast<int>(views.size()); }
  ui::CoachMark coachMarkAt(ui::CoachMarksController&, int index) override {
    ui::CoachMark mark;
    mark.view = views.at(static_cast<std::size_t>(index));
    mark.hintText = "Hint " + std::to_string(index);
    return mark;
  }
  void didEnd(ui::CoachMarksController&, bool skipped) override { endings.push_back(skipped); }

  std::vector<std::shared_ptr<ui::View>> views;
  std::vector<bool> endings;
};

// A lock: it keeps the window until it lets go.
class KeepingScreen : public ui::ViewController {
 public:
  bool keepsWindow() const override { return true; }
};

class CoachMarksTest : public uitest::UiFixture {
 protected:
  CoachMarksTest() {
    window = showInKeyWindow(screen);
    coach->dataSource = screen;
    coach->delegate = screen;
    coach->overlayColor = ui::Color::rgba(0.046875, 0.05078125, 0.078125, 0.8);
  }

  // A card over the whole screen whose "Allow" counts its taps in `allowed`.
  std::shared_ptr<ui::ViewController> cardWithAllow() {
    auto card = std::make_shared<ui::ViewController>();
    auto allow = std::make_shared<ui::Button>(ui::Rect(20, 500, 200, 44));
    allow->setTitle("Allow", ui::ControlState::normal);
    allow->addAction([this](ui::Control&) { ++allowed; }, ui::ControlEvent::touchUpInside);
    card->view()->addSubview(allow);
    card->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    return card;
  }

  int allowed = 0;
  std::shared_ptr<MarkedScreen> screen = std::make_shared<MarkedScreen>();
  std::shared_ptr<ui::CoachMarksController> coach = std::make_shared<ui::CoachMarksController>();
  std::shared_ptr<ui::Window> window;
  ui::ScreenDriver driver;
};

TEST_F(CoachMarksTest, OverlayCoversTheWindowAndATapMovesToTheNextMark) {
  coach->start(screen->view());
  coach->start(screen->view());  // a second start while showing changes nothing
  const auto overlay = coach->overlayView();
  ASSERT_TRUE(overlay);
  // In a window of its own over the screen's, which stays key.
  const auto own = overlay->window();
  ASSERT_TRUE(own);
  EXPECT_NE(own, window);
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(ui::Application::shared().windowsOverKeyWindow(), std::vector<std::shared_ptr<ui::Window>>{own});
  EXPECT_EQ(window->subviews().size(), 1u);
  EXPECT_EQ(overlay->backgroundColor(), coach->overlayColor);
  EXPECT_EQ(overlay->bounds().size.height, window->bounds().size.height);
  EXPECT_NE(ui::ScreenRenderer::render(*window).find("Overlay\n  Label \"Hint 0\""), std::string::npos)
      << ui::ScreenRenderer::render(*window);
  EXPECT_EQ(coach->currentMark()->view.lock(), screen->views[0]);

  ASSERT_TRUE(driver.tap(ui::ViewQuery::text("Hint 0")));
  EXPECT_EQ(coach->currentIndex(), 1);
  EXPECT_NE(ui::ScreenRenderer::render(*window).find("Hint 1"), std::string::npos);
  EXPECT_TRUE(screen->endings.empty());

  ASSERT_TRUE(driver.tap(ui::ViewQuery::identifier(ui::CoachMarksController::kOverlayIdentifier)));
  EXPECT_FALSE(coach->isStarted());
  EXPECT_FALSE(coach->overlayView());
  EXPECT_EQ(ui::ScreenRenderer::render(*window).find("Hint"), std::string::npos);
  EXPECT_TRUE(ui::Application::shared().windowsOverKeyWindow().empty());
  EXPECT_EQ(screen->endings, std::vector<bool>{false});
}

// An overlay that takes no touches lets them reach the screen's window.
TEST_F(CoachMarksTest, TouchesTheOverlayDoesNotTakeReachTheScreen) {
  auto tapped = 0;
  auto button = std::make_shared<ui::Button>(ui::Rect(20, 500, 200, 44));
  button->setTitle("Beneath", ui::ControlState::normal);
  button->addAction([&](ui::Control&) { ++tapped; }, ui::ControlEvent::touchUpInside);
  screen->view()->addSubview(button);
  coach->start(screen->view());
  EXPECT_EQ(driver.tap(ui::ViewQuery::title("Beneath")).failureReason(), "title \"Beneath\" is covered by another view");
  coach->skip();
  coach->overlayTakesTouches = false;
  coach->start(screen->view());
  const auto result = driver.tap(ui::ViewQuery::title("Beneath"));
  EXPECT_TRUE(result) << result.failureReason();
  EXPECT_EQ(tapped, 1);
}

TEST_F(CoachMarksTest, SkipEndsAtOnceAndNoMarksShowNothing) {
  coach->start(screen->view());
  coach->skip();
  drainMain();
  EXPECT_FALSE(coach->overlayView());
  EXPECT_EQ(screen->endings, std::vector<bool>{true});

  screen->views.clear();
  coach->start(screen->view());
  EXPECT_FALSE(coach->isStarted());
  EXPECT_FALSE(coach->overlayView());
  EXPECT_EQ(screen->endings, std::vector<bool>{true});
}

// A card presented over the marked screen goes above the marks: they end at once, unannounced, and
// the card's controls take taps. A card in another window leaves them be.
TEST_F(CoachMarksTest, AScreenPresentedOverTheMarkedOneEndsTheMarks) {
  auto otherWindow = std::make_shared<ui::Window>();
  auto otherRoot = std::make_shared<ui::ViewController>();
  otherWindow->setRootViewController(otherRoot);
  otherWindow->makeVisible();
  coach->start(screen->view());
  otherRoot->present(std::make_shared<ui::ViewController>(), false);
  drainMain();
  EXPECT_TRUE(coach->isStarted());

  const auto card = cardWithAllow();
  screen->present(card, true);
  drainMain();
  EXPECT_FALSE(coach->isStarted());
  EXPECT_TRUE(ui::Application::shared().windowsOverKeyWindow().empty());
  EXPECT_TRUE(screen->endings.empty());
  const auto tapped = driver.tap(ui::ViewQuery::title("Allow"));
  EXPECT_TRUE(tapped) << tapped.failureReason();
  EXPECT_EQ(allowed, 1);
}

// Marks asked for while a card is over the marked screen wait beneath it: the card's controls take
// taps, and the marks show once the card has gone. A stop while they wait ends the wait.
TEST_F(CoachMarksTest, MarksAskedUnderACardShowOnceTheCardHasGone) {
  const auto card = cardWithAllow();
  screen->present(card, false);
  drainMain();
  coach->start(screen->view());
  EXPECT_FALSE(coach->isStarted());
  EXPECT_TRUE(ui::Application::shared().windowsOverKeyWindow().empty());
  const auto tapped = driver.tap(ui::ViewQuery::title("Allow"));
  EXPECT_TRUE(tapped) << tapped.failureReason();
  EXPECT_EQ(allowed, 1);

  card->dismiss(true);
  drainMain();
  EXPECT_TRUE(coach->isStarted());
  EXPECT_NE(ui::ScreenRenderer::render(*window).find("Hint 0"), std::string::npos);
  coach->skip();

  screen->present(card, false);
  drainMain();
  coach->start(screen->view());
  coach->stop();
  card->dismiss(false);
  drainMain();
  EXPECT_FALSE(coach->isStarted());
  EXPECT_EQ(screen->endings, std::vector<bool>{true});
}

// The marks are their screen's: asked once the screen has left the window they show nowhere, asked
// as it comes into the window they show once it is there, and shown, they go with it when another
// root takes the window, or a cover hides it.
TEST_F(CoachMarksTest, MarksGoWithTheirScreen) {
  const auto next = std::make_shared<ui::ViewController>();
  coach->start(screen->view());
  ASSERT_TRUE(coach->isStarted());
  window->setRootViewController(next);
  drainMain();
  EXPECT_EQ(window->rootViewController(), next);
  EXPECT_FALSE(screen->view()->window());
  EXPECT_FALSE(coach->isStarted());
  EXPECT_TRUE(ui::Application::shared().windowsOverKeyWindow().empty());

  coach->start(screen->view());
  drainMain();
  EXPECT_FALSE(coach->isStarted());
  EXPECT_FALSE(coach->overlayView());

  const auto arriving = std::make_shared<ui::ViewController>();
  coach->start(arriving->view());
  window->setRootViewController(arriving);
  drainMain();
  ASSERT_TRUE(coach->isStarted()) << "a screen on its way in gets its marks";

  const auto lock = std::make_shared<KeepingScreen>();
  window->cover(lock);
  drainMain();
  EXPECT_FALSE(coach->isStarted());
  EXPECT_TRUE(screen->endings.empty());
}

TEST_F(CoachMarksTest, ControllerGoingAwayTakesItsOverlayAlong) {
  coach->start(screen->view());
  const std::weak_ptr<ui::View> overlay = coach->overlayView();
  coach.reset();
  drainMain();
  EXPECT_FALSE(overlay.lock());
  EXPECT_EQ(window->subviews().size(), 1u);
}

}  // namespace
