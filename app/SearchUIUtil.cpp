/*
 * Puts a search button on a screen's navigation bar and opens the search from it. A tap on the
 * button runs `showSearchScreen`, which hands the search kit the screen and the storyboard names
 * of the host scene. The screen is held weakly and looked up again at each use.
 */
#include "app/SearchUIUtil.h"

#include "app/KAnalyticsExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/KeloSearchKit.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// The screen the search returns to.
constexpr const char* kHostStoryboard = "Main";
constexpr const char* kHostScene = "PVAuthHomeViewController";

}  // namespace

void SearchUIUtil::recoverNavBar() {
  const auto screen = viewController();
  // Does nothing when the screen has gone or sits in no tab bar controller.
  if (const auto tabs = screen ? screen->tabBarController() : nullptr) tabs->tabBar()->setHidden(false);
}

void SearchUIUtil::showSearchScreen() {
  KAnalytics::trackEvent(KAEventType::LANDING_PAGE_SEARCH_ICON_CLICKED);
  auto info = std::make_shared<searchkit::AppViewControllerInfo>();
  info->storyBoardName = kHostStoryboard;
  info->viewControllerIdentifier = kHostScene;
  searchkit::KeloSearchKit::sharedInstance()->openSearchUI(viewController(), std::move(info));
}

void SearchUIUtil::addSearchButton() {
  // The block runs later, so it holds the util weakly and adds nothing if the util or its screen
  // has gone by then. A shared_ptr must already own the util: called from its constructor, this
  // would add no button.
  platform::DispatchQueue::main()->async([weak = weak_from_this()] {
    const auto self = weak.lock();
    const auto screen = self ? self->viewController() : nullptr;
    if (!screen) return;
    auto button =
        ui::BarButtonItem::withImage(ui::Image::named("search_icon-1"), ui::BarButtonItemStyle::plain);
    button->setTarget(self, &SearchUIUtil::showSearchScreen);
    button->setAccessibilityIdentifier("searchButton");
    button->setTintColor(ui::Color::named("PVDarkTitle").value_or(ui::Color::darkText()));
    screen->navigationItem().setRightBarButtonItem(std::move(button));
  });
}

}  // namespace keyvant
