#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/BugSquashKit/Picker/KAImagePicker.h"
#include "KAnalytics/Logger/KALog.h"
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
#include "tests/kanalytics/SdkScreens.h"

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
    kanalytics::KALog::getInstance().setDirLogsPath(std::nullopt);
    kanalytics::KBugSquashKit::listener().setDiagnoInfo(std::nullopt);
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

  // A log folder with one log, and diagnostic information, so that both rows of the keyboard bar show.
  std::filesystem::path giveLogsAndDiagnostics() {
    const auto logs = this->device.path() / "Logs";
    std::filesystem::create_directories(logs);
    std::ofstream(logs / "app.log") << "line\n";
    kanalytics::KALog::getInstance().setDirLogsPath(logs);
    kanalytics::KBugSquashKit::listener().setDiagnoInfo(platform::PropertyValue::Array{});
    return logs;
  }

  // Taps the form's attach button; the photo picker it brings up, in its navigation wrapper.
  std::shared_ptr<kanalytics::KAImagePicker> openPicker() {
    if (!tap("attachButton")) return nullptr;
    if (!this->pumpUntil([&] { return form->presentedViewController() != nullptr; })) return nullptr;
    const auto navigation =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(form->presentedViewController());
    return navigation ? std::dynamic_pointer_cast<kanalytics::KAImagePicker>(navigation->topViewController()) : nullptr;
  }

  static ::testing::AssertionResult tap(const std::string& name) { return SdkScreens::tap(name); }
  static ::testing::AssertionResult tap(const std::shared_ptr<platform::ui::View>& view) {
    return SdkScreens::tap(view);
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
