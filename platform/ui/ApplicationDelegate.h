#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Data.h"

namespace platform {
class URL;
class UserActivity;
struct Error;
}  // namespace platform

namespace platform::ui {

class Application;
class Window;
struct ShortcutItem;

enum class BackgroundFetchResult { newData, noData, failed };

// The app's entry points, called by the system on the main thread. Every one has a default, as
// an app implements only those it needs.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  // The app's main window, when the delegate keeps one.
  virtual std::shared_ptr<Window> window() const { return nullptr; }

  virtual bool didFinishLaunching(Application& application, const nlohmann::json& launchOptions);
  virtual bool openURL(Application& application, const URL& url, const nlohmann::json& options);
  virtual void performActionForShortcutItem(Application& application, const ShortcutItem& item,
                                            std::function<void(bool succeeded)> completion);
  // An activity the person took up again from the system (an item of the app opened in the system
  // search); true when the app handles it, else the system only brings the app up.
  virtual bool continueUserActivity(Application& application,
                                    const std::shared_ptr<UserActivity>& userActivity);
  virtual void didRegisterForRemoteNotifications(Application& application, const Data& deviceToken);
  virtual void didFailToRegisterForRemoteNotifications(Application& application, const Error& error);
  virtual void didReceiveRemoteNotification(Application& application, const nlohmann::json& userInfo,
                                            std::function<void(BackgroundFetchResult)> completion);
  virtual void willEnterForeground(Application& application);
  virtual void didBecomeActive(Application& application);
  virtual void willResignActive(Application& application);
  virtual void didEnterBackground(Application& application);
  virtual void willTerminate(Application& application);
};

}  // namespace platform::ui
