#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePicker.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kanalyticstest {

// The feedback form opened the way the kit opens it: in its navigation wrapper, presented over
// the root screen of the key window. `Base` gives the device and, for sending, the local server.
template <class Base>
class FeedbackFormFixture : public Base {
 protected:
  FeedbackFormFixture() {
    platform::ui::Environment::reset();
    auto& application = platform::ui::Application::shared();
    auto facts = application.device();
    facts.screenScale = 1;
    application.setDevice(facts);
  }
  ~FeedbackFormFixture() override {
    this->drainMain();
    window.reset();
    kanalytics::KAThemeManager::reset();
    kanalytics::KACustomHandlerManager::reset();
    platform::ui::Environment::reset();
  }

  // The form of `kind`, with the kit's address `email`; `prepare` sets it up before it loads.
  std::shared_ptr<kanalytics::NewBugViewController> open(
      int kind, const std::string& email = "user@example.com",
      const std::function<void(kanalytics::NewBugViewController&)>& prepare = {}) {
    kanalytics::KBugSquashKit::listener().setEmailAddress(email);
    form = std::make_shared<kanalytics::NewBugViewController>();
    form->setFeedbackType(kind);
    form->setTopViewControllername("HomeViewController");
    if (prepare) prepare(*form);
    root = std::make_shared<platform::ui::ViewController>();
    window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    platform::ui::Application::shared().launch(nlohmann::json::object());
    this->drainMain();
    root->present(kanalytics::KACustomNavigationController::withRootViewController(form), false);
    this->drainMain();
    return form;
  }

  // Taps the form's attach button; the photo picker it brings up, in its navigation wrapper.
  std::shared_ptr<kanalytics::KAImagePicker> openPicker() {
    form->attachButton()->sendActions(platform::ui::ControlEvent::touchUpInside);
    if (!this->pumpUntil([&] { return form->presentedViewController() != nullptr; })) return nullptr;
    const auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(form->presentedViewController());
    return navigation ? std::dynamic_pointer_cast<kanalytics::KAImagePicker>(navigation->topViewController()) : nullptr;
  }

  // The right bar item with that title.
  std::shared_ptr<platform::ui::BarButtonItem> rightItem(const std::string& title) const {
    for (const auto& item : form->navigationItem().rightBarButtonItems()) {
      if (item->title() == title) return item;
    }
    return nullptr;
  }

  std::shared_ptr<platform::ui::Window> window;
  std::shared_ptr<platform::ui::ViewController> root;
  std::shared_ptr<kanalytics::NewBugViewController> form;
};

}  // namespace kanalyticstest
