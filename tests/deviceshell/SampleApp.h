/*
 * Declares the sample app's two screens and its delegate, which the platform drives through the
 * interfaces they override. The screens create their views in loadView and keep privately the ones
 * they use again. The delegate's records are public, so a test can launch the app, send it events
 * and then read what arrived.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/MetadataOutputObjectsDelegate.h"
#include "platform/foundation/Data.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::camera {
// Forward declarations are enough here because these types are held only through shared_ptr; the
// source file includes their full definitions.
class CaptureSession;
}
namespace platform::ui {
class Label;
class TableView;
class TextField;
class Window;
}  // namespace platform::ui

// A small app built only for the shell's tests: a first screen with a greeting, a name field and
// buttons that go on to a list, ask for the owner's check and open the camera; the list's rows
// ask in an alert whether to greet someone.
namespace shelltest {

// Create it with make_shared: its button targets, camera delegate and weak callbacks all come from
// shared_from_this.
class FirstScreen : public platform::ui::ViewController,
                    public platform::camera::MetadataOutputObjectsDelegate {
 public:
  void loadView() override;
  void viewDidLoad() override;

  // Public because the delegate's launch timer calls it as well as the screen itself.
  void showStatus(const std::string& status);
  void metadataOutput(
      platform::camera::MetadataOutput& output,
      const std::vector<std::shared_ptr<const platform::camera::MetadataObject>>& objects) override;

 private:
  void next();
  void unlock();
  void openCamera();
  // Runs on the main queue once the access request is answered; false ends in the "No camera"
  // status.
  void startCamera(bool granted);

  std::shared_ptr<platform::ui::TextField> name_;
  std::shared_ptr<platform::ui::Label> status_;
  // Null until startCamera has obtained an input.
  std::shared_ptr<platform::camera::CaptureSession> camera_;
};

// Acts as its own table's data source and delegate, so it too must be owned by a shared_ptr before
// viewDidLoad runs.
class ListScreen : public platform::ui::ViewController,
                   public platform::ui::TableViewDataSource,
                   public platform::ui::TableViewDelegate {
 public:
  explicit ListScreen(std::string name) : name_(std::move(name)) {}

  void loadView() override;
  void viewDidLoad() override;
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

 private:
  std::string name_;
  // Has no text until OK is chosen in a row's alert.
  std::shared_ptr<platform::ui::Label> greeted_;
  std::shared_ptr<platform::ui::TableView> table_;
};

class SampleAppDelegate : public platform::ui::ApplicationDelegate {
 public:
  // Equal to the "category" of a sign-in push; launch registers the Allow and Deny actions under
  // it.
  static constexpr const char* kSignInCategory = "SIGNIN_PUSH";

  bool didFinishLaunching(platform::ui::Application& application,
                          const nlohmann::json& launchOptions) override;
  void didRegisterForRemoteNotifications(platform::ui::Application& application,
                                         const platform::Data& deviceToken) override;
  void didReceiveRemoteNotification(
      platform::ui::Application& application, const nlohmann::json& userInfo,
      std::function<void(platform::ui::BackgroundFetchResult)> completion) override;
  bool openURL(platform::ui::Application& application, const platform::URL& url,
               const nlohmann::json& options) override;
  void didBecomeActive(platform::ui::Application& application) override;
  void didEnterBackground(platform::ui::Application& application) override;
  void willTerminate(platform::ui::Application& application) override;

  // To be set before didFinishLaunching, which installs the navigation controller in it.
  std::shared_ptr<platform::ui::Window> window;
  // What the app was told, in order.
  std::vector<std::string> events;
  // Whole payloads in order of arrival, kept apart from events, which has no entry for a push.
  std::vector<nlohmann::json> pushes;
  // Empty until registration delivers a token; a later one replaces it.
  std::optional<platform::Data> deviceToken;
};

}  // namespace shelltest
