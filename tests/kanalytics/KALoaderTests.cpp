/*
 * Drives the loading square through the shared KALoader and reads the results from three places:
 * the host window's subviews, the loader itself and the LoaderManager that lists the loaders it
 * refreshes. Both loader and manager are shared by the process, so a test's checks depend on
 * nothing being left registered before it starts. Time is moved with advance and pumpUntil, which
 * makes the refresh passes and the fade observable at chosen moments.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "KAnalytics/iOS/Alerts/KALoader.h"
#include "KAnalytics/iOS/Alerts/LoaderManager.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace {

using namespace std::chrono_literals;
using kanalytics::KALoader;
using kanalytics::LoaderManager;

class KALoaderTest : public kanalyticstest::SdkScreenFixture {
 protected:
  static std::size_t loadersIn(const platform::ui::View& view) {
    std::size_t count = 0;
    // Looks at direct subviews alone; a loader nested deeper in the window would not be counted.
    for (const auto& each : view.subviews()) count += std::dynamic_pointer_cast<KALoader>(each) ? 1 : 0;
    return count;
  }

  // Initialised after the base fixture's constructor has run, and held as a shared_ptr so that a
  // test can let go of the window itself.
  std::shared_ptr<platform::ui::Window> window = kanalyticstest::SdkScreens::showHostWindow();
  LoaderManager& manager = LoaderManager::sharedManager();
};

TEST_F(KALoaderTest, ShownTwiceItIsOneCentredSquareRegisteredOnceOverAWindowWithoutTouches) {
  const auto loader = KALoader::sharedInstance();
  loader->displayLoadingView();
  loader->displayLoadingView();
  EXPECT_EQ(loadersIn(*window), 1u);
  EXPECT_EQ(manager.views().size(), 1u);
  EXPECT_EQ(loader->frame().size, (platform::ui::Size{100, 100}));
  EXPECT_EQ(loader->center(), (platform::ui::Point{window->bounds().midX(), window->bounds().midY()}));
  EXPECT_FALSE(window->isUserInteractionEnabled());
  EXPECT_EQ(loader->alpha(), 1);
  EXPECT_EQ(loader->layer().cornerRadius, 8);
  EXPECT_EQ(loader->tintLayer()->opacity, 0.8);
  EXPECT_TRUE(loader->indicator()->isAnimating());
  // Passes keep coming while it shows, one each 1/30 s.
  advance(40ms);
  // 40 ms lies between the first pass at 33.3 ms and the second at 66.7 ms. One pass is then
  // waiting, so the second display call did not start a second chain.
  EXPECT_EQ(manager.scheduledPasses(), 1);
}

TEST_F(KALoaderTest, HidingGivesTouchesBackAtOnceAndTheSquareGoesAfterItsFadeWithNoPassLeft) {
  const auto loader = KALoader::sharedInstance();
  loader->displayLoadingView();
  loader->hideLoadingView();
  EXPECT_TRUE(window->isUserInteractionEnabled());
  EXPECT_EQ(loadersIn(*window), 1u);  // still fading out
  ASSERT_TRUE(pumpUntil([&] { return loadersIn(*window) == 0; }));
  EXPECT_TRUE(manager.views().empty());
  advance(1s);
  EXPECT_EQ(manager.scheduledPasses(), 0);
  // Hiding again only gives the window its touches.
  window->setUserInteractionEnabled(false);
  loader->hideLoadingView();
  EXPECT_TRUE(window->isUserInteractionEnabled());
}

TEST_F(KALoaderTest, AStaticLoaderIsNeverRefreshedAndNoWindowShowsNothing) {
  const auto fixed = KALoader::make();
  // Set before the view enters the window, so the loader is already static when it could first be
  // registered.
  fixed->setRenderStatic(true);
  window->addSubview(fixed);
  EXPECT_TRUE(manager.views().empty());
  fixed->removeFromSuperview();

  // Gives up the test's hold on the window, so displaying finds none to attach to and the loader
  // stays without a superview.
  window.reset();
  kanalytics::KALoader::sharedInstance()->displayLoadingView();
  EXPECT_FALSE(KALoader::sharedInstance()->superview());
}

}  // namespace
