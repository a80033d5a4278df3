#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/StoreProductViewController.h"
#include "search_ui/Base/KSTableViewController.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"

namespace searchkit {

class ServiceDeepLinkHandlerAlert;

// What every callout screen shares over its platform base: the theme's background, the navigation
// bar hidden, a back swipe that wins over the content's gestures, the more button, and the store
// page and mail composer it presents closing when the person is done.
template <class Base>
class CalloutScreen : public Base,
                      public platform::ui::GestureRecognizerDelegate,
                      public platform::ui::StoreProductViewControllerDelegate,
                      public platform::ui::MailComposeViewControllerDelegate {
 public:
  using Base::Base;

  // Kept by the more button so that the alert lives as long as the screen; the base never reads it.
  std::shared_ptr<ServiceDeepLinkHandlerAlert> serviceDeepLinkHandler;

  // Never called by the kit.
  virtual void handleBackPress() {}

  // The more button at the right of the navigation item, calling `handler` on the screen (with the
  // button, when it takes one); a second call replaces the first button.
  template <class Screen, class... Sender>
  void addRightNavigaitonButton(void (Screen::*handler)(Sender&...)) {
    auto item = platform::ui::BarButtonItem::withImage(
        platform::ui::Image::named(kMoreImageName, KeloSearchKit::frameworkBundle()),
        platform::ui::BarButtonItemStyle::done);
    item->setTarget(std::dynamic_pointer_cast<Screen>(this->shared_from_this()), handler);
    this->navigationItem().setRightBarButtonItem(std::move(item));
  }

  void viewDidLoad() override {
    Base::viewDidLoad();
    applyThemeBackground();
    if (const auto navigation = this->navigationController()) {
      const auto& swipe = navigation->interactivePopGestureRecognizer();
      swipe->setDelegate(
          std::dynamic_pointer_cast<platform::ui::GestureRecognizerDelegate>(this->shared_from_this()));
      swipe->setEnabled(true);
    }
  }
  void viewWillAppear(bool animated) override {
    Base::viewWillAppear(animated);
    if (const auto navigation = this->navigationController())
      navigation->setNavigationBarHidden(true, animated);
  }

  // The edge swipe always goes back: every other gesture waits until it has failed.
  bool shouldBeRequiredToFailBy(platform::ui::GestureRecognizer&, platform::ui::GestureRecognizer&) override {
    return true;
  }
  void productViewControllerDidFinish(platform::ui::StoreProductViewController& controller) override {
    controller.dismiss(true);
  }
  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController& controller,
                                      platform::ui::MailComposeResult,
                                      const std::optional<platform::Error>&) override {
    controller.dismiss(true);
  }

 protected:
  static constexpr const char* kMoreImageName = "searchsdk-more";

  // In a split view its display-mode button at the left, the back button beside it.
  void showDisplayModeButton() {
    const auto split = this->splitViewController();
    this->navigationItem().setLeftBarButtonItem(split ? split->displayModeButtonItem() : nullptr);
    this->navigationItem().setLeftItemsSupplementBackButton(true);
  }

  virtual void applyThemeBackground() {
    this->view()->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  }
};

// The base of callout screens built on a plain view.
using AbstractCalloutViewController = CalloutScreen<KSViewController>;

// The base of callout screens that are a table screen; the table takes the background too.
class AbstractCalloutTableViewController : public CalloutScreen<KSTableViewController> {
 public:
  using CalloutScreen::CalloutScreen;

 protected:
  void applyThemeBackground() override {
    const auto color = ThemeService::sharedInstance().theme()->viewBackGroundColor();
    tableView()->setBackgroundColor(color);
    view()->setBackgroundColor(color);
  }
};

}  // namespace searchkit
