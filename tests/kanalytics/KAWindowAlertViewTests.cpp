/*
 * Drives the mode banner on time that the tests advance by hand, and looks for it as a label
 * directly under the root view. A banner asked for at 0 s is due at 2 s and gone at 5 s, so the
 * first test probes just before and at those moments. The banner is also reached through the
 * engine's start-up, and one case delays it until the root view controller changes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAWindowAlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"
#include "tests/support/WindowKeeper.h"

namespace {

using namespace std::chrono_literals;

class KAWindowAlertViewTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // Searches the direct subviews of the root that is current at the call, so after a change of
  // root it looks in the new one. Null stands for no banner.
  std::shared_ptr<platform::ui::Label> banner() const {
    for (const auto& each : window->rootViewController()->view()->subviews()) {
      if (auto label = std::dynamic_pointer_cast<platform::ui::Label>(each)) return label;
    }
    return nullptr;
  }

  std::shared_ptr<platform::ui::Window> window = kanalyticstest::SdkScreens::showHostWindow();
};

TEST_F(KAWindowAlertViewTest, TheTestingBannerShowsFromTwoSecondsForThree) {
  kanalytics::KAWindowAlertView::showAlert(2);
  advance(1900ms);
  EXPECT_FALSE(banner());
  advance(100ms);
  const auto label = banner();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Testing Mode");
  EXPECT_EQ(label->backgroundColor(), platform::ui::Color::rgba(0.99, 0.59, 0.15, 1));
  EXPECT_EQ(label->textColor(), platform::ui::Color::rgba(0.96, 0.96, 0.96, 1));
  const auto screen = window->bounds();
  // A strip 25 high along the bottom edge: on a screen 800 high it starts at y = 775.
  EXPECT_EQ(label->frame(), (platform::ui::Rect{{0, screen.size.height - 25}, {screen.size.width, 25}}));
  EXPECT_EQ(label->alpha(), 1);
  // Animations end at once here: it slides out 3 s after it came and is gone with that.
  advance(2900ms);
  EXPECT_TRUE(banner());
  advance(100ms);
  EXPECT_FALSE(banner());
  // The local pointer keeps the label alive after its removal, so its transform can still be read.
  EXPECT_TRUE(label->transform() == platform::ui::AffineTransform::identity());
}

TEST_F(KAWindowAlertViewTest, EachModeHasItsBannerOrNone) {
  struct Case {
    std::int64_t mode;
    const char* text;
  };
  for (const auto& c : {Case{0, "Development Mode"}, Case{1, nullptr}, Case{3, nullptr}}) {
    SCOPED_TRACE(c.mode);
    kanalytics::KAWindowAlertView::showAlert(c.mode);
    advance(2s);
    const auto label = banner();
    EXPECT_EQ(label != nullptr, c.text != nullptr);
    if (label) {
      EXPECT_EQ(label->text(), c.text);
    }
    // Longer than the 3 s on screen, so nothing is left over when the next mode starts.
    advance(5s);
    EXPECT_FALSE(banner());
  }
}

TEST_F(KAWindowAlertViewTest, TheEngineShowsItsBuildModesBannerAtStartUp) {
  // Of the two numbers, 2 is the mode: the table above shows no banner for 1.
  kanalytics::KAEngine::getInstance().initializeWithApiToken("key", 1, 2);
  advance(2s);
  const auto label = banner();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Testing Mode");
}

// Due while the window's root keeps the window (a lock), the banner waits and shows on the root that
// follows, for its three seconds.
TEST_F(KAWindowAlertViewTest, TheBannerWaitsWhileTheRootKeepsTheWindow) {
  const auto host = window->rootViewController();
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  window->setRootViewController(lock);
  kanalytics::KAWindowAlertView::showAlert(2);
  // A banner shown on time would be over by now, so its three seconds have to count from when it
  // appears.
  advance(5s);
  EXPECT_FALSE(banner());

  // Released before the host is set again; the ASSERT then confirms that the host is the root
  // before the banner is looked for there.
  lock->keeping = false;
  window->setRootViewController(host);
  window->showWaiting();
  ASSERT_EQ(window->rootViewController(), host);
  ASSERT_TRUE(banner());
  EXPECT_EQ(banner()->text(), "Testing Mode");
  advance(3s);
  EXPECT_FALSE(banner());
}

}  // namespace
