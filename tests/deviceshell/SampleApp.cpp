#include "tests/deviceshell/SampleApp.h"

#include <chrono>

#include "platform/auth/AuthenticationContext.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureDeviceInput.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/MachineReadableCodeObject.h"
#include "platform/camera/MetadataOutput.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/URL.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;
namespace camera = platform::camera;

namespace shelltest {
namespace {

const std::vector<std::string> kPeople = {"Ann", "Bob", "Cy"};

std::shared_ptr<ui::Label> label(ui::Rect frame, std::optional<std::string> text) {
  auto made = std::make_shared<ui::Label>(frame);
  made->setText(std::move(text));
  return made;
}

std::shared_ptr<ui::Button> button(ui::Rect frame, const std::string& title) {
  auto made = std::make_shared<ui::Button>(frame);
  made->setTitle(title);
  return made;
}

}  // namespace

void FirstScreen::loadView() {
  auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
  name_ = std::make_shared<ui::TextField>(ui::Rect(20, 160, 350, 40));
  name_->setPlaceholder("Name");
  name_->setAccessibilityIdentifier("name");
  status_ = label(ui::Rect(20, 360, 350, 30), std::nullopt);
  auto next = button(ui::Rect(20, 210, 350, 40), "Next");
  auto unlock = button(ui::Rect(20, 260, 350, 40), "Unlock");
  auto scan = button(ui::Rect(20, 310, 350, 40), "Scan");
  next->addTarget(std::static_pointer_cast<FirstScreen>(shared_from_this()), &FirstScreen::next,
                  ui::ControlEvent::touchUpInside);
  unlock->addTarget(std::static_pointer_cast<FirstScreen>(shared_from_this()), &FirstScreen::unlock,
                    ui::ControlEvent::touchUpInside);
  scan->addTarget(std::static_pointer_cast<FirstScreen>(shared_from_this()), &FirstScreen::openCamera,
                  ui::ControlEvent::touchUpInside);
  const std::vector<std::shared_ptr<ui::View>> shown = {
      label(ui::Rect(20, 120, 350, 30), "Who are you?"), name_, next, unlock, scan, status_};
  for (const auto& view : shown) root->addSubview(view);
  registerOutlet("status", status_);
  setView(root);
}

void FirstScreen::viewDidLoad() { setTitle("Welcome"); }

void FirstScreen::showStatus(const std::string& status) { status_->setText(status); }

void FirstScreen::next() {
  navigationController()->pushViewController(std::make_shared<ListScreen>(name_->text()), true);
}

void FirstScreen::unlock() {
  const std::weak_ptr<FirstScreen> weak = std::static_pointer_cast<FirstScreen>(shared_from_this());
  platform::auth::AuthenticationContext().evaluatePolicy(
      platform::auth::Policy::deviceOwnerAuthentication, "Unlock the sample",
      [weak](bool success, std::optional<platform::Error> error) {
        const auto status =
            success ? std::string("Unlocked") : "Refused " + std::to_string(error ? error->code : 0);
        platform::DispatchQueue::main()->async([weak, status] {
          if (auto screen = weak.lock()) screen->showStatus(status);
        });
      });
}

void FirstScreen::openCamera() {
  const std::weak_ptr<FirstScreen> weak = std::static_pointer_cast<FirstScreen>(shared_from_this());
  camera::CaptureDevice::requestAccess(camera::MediaType::video, [weak](bool granted) {
    platform::DispatchQueue::main()->async([weak, granted] {
      if (auto screen = weak.lock()) screen->startCamera(granted);
    });
  });
}

void FirstScreen::startCamera(bool granted) {
  auto input =
      granted
          ? camera::CaptureDeviceInput::make(camera::CaptureDevice::defaultDevice(camera::MediaType::video))
          : nullptr;
  if (!input) return showStatus("No camera");
  auto output = std::make_shared<camera::MetadataOutput>();
  output->setMetadataObjectsDelegate(std::static_pointer_cast<FirstScreen>(shared_from_this()),
                                     platform::DispatchQueue::main());
  output->setMetadataObjectTypes({camera::MetadataObjectType::qr});
  camera_ = camera::CaptureSession::make();
  camera_->addInput(std::move(input));
  camera_->addOutput(std::move(output));
  camera_->startRunning();
  showStatus("Camera on");
}

void FirstScreen::metadataOutput(camera::MetadataOutput&,
                                 const std::vector<std::shared_ptr<const camera::MetadataObject>>& objects) {
  std::string scanned;
  for (const auto& object : objects) {
    auto code = std::dynamic_pointer_cast<const camera::MachineReadableCodeObject>(object);
    if (code && code->stringValue()) scanned += (scanned.empty() ? "" : " + ") + *code->stringValue();
  }
  showStatus("Scanned " + scanned);
}

void ListScreen::loadView() {
  auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 390, 844));
  greeted_ = label(ui::Rect(20, 110, 350, 30), std::nullopt);
  table_ = std::make_shared<ui::TableView>(ui::Rect(0, 150, 390, 694));
  table_->registerCell("person", [] { return std::make_shared<ui::TableViewCell>(); });
  root->addSubview(greeted_);
  root->addSubview(table_);
  setView(root);
}

void ListScreen::viewDidLoad() {
  setTitle(name_.empty() ? "Hello" : "Hello, " + name_);
  const auto self = std::static_pointer_cast<ListScreen>(shared_from_this());
  table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
}

int ListScreen::numberOfRows(ui::TableView&, int) { return static_cast<int>(kPeople.size()); }

std::shared_ptr<ui::TableViewCell> ListScreen::cellForRow(ui::TableView& table,
                                                          const ui::IndexPath& indexPath) {
  auto cell = table.dequeueReusableCell("person", indexPath);
  cell->textLabel()->setText(kPeople.at(static_cast<std::size_t>(indexPath.row)));
  return cell;
}

void ListScreen::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  const auto person = kPeople.at(static_cast<std::size_t>(indexPath.row));
  auto alert =
      ui::AlertController::make("Greet " + person + "?", std::nullopt, ui::AlertControllerStyle::alert);
  const std::weak_ptr<ListScreen> weak = std::static_pointer_cast<ListScreen>(shared_from_this());
  alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  alert->addAction(
      ui::AlertAction::make("OK", ui::AlertActionStyle::standard, [weak, person](ui::AlertAction&) {
        if (auto screen = weak.lock()) screen->greeted_->setText("Greeted " + person);
      }));
  present(alert, true);
}

bool SampleAppDelegate::didFinishLaunching(ui::Application& application, const nlohmann::json&) {
  events.push_back("didFinishLaunching with " + std::to_string(application.windows().size()) + " window");
  auto first = std::make_shared<FirstScreen>();
  window->setRootViewController(ui::NavigationController::withRootViewController(first));
  platform::notifications::UserNotificationCenter::current().setNotificationCategories(
      {{kSignInCategory,
        {{"Allow", "Allow", {}}, {"Deny", "Deny", {.authenticationRequired = false, .destructive = true}}}}});
  application.registerForRemoteNotifications();
  const std::weak_ptr<FirstScreen> weak = first;
  platform::Timer::scheduledTimer(std::chrono::seconds(30), false, [weak](platform::Timer&) {
    if (auto screen = weak.lock()) screen->showStatus("Half a minute passed");
  });
  return true;
}

void SampleAppDelegate::didRegisterForRemoteNotifications(ui::Application&, const platform::Data& token) {
  deviceToken = token;
}

void SampleAppDelegate::didReceiveRemoteNotification(
    ui::Application&, const nlohmann::json& userInfo,
    std::function<void(ui::BackgroundFetchResult)> completion) {
  pushes.push_back(userInfo);
  completion(ui::BackgroundFetchResult::newData);
}

bool SampleAppDelegate::openURL(ui::Application&, const platform::URL& url, const nlohmann::json&) {
  events.push_back("openURL " + url.absoluteString());
  return true;
}

void SampleAppDelegate::didBecomeActive(ui::Application&) { events.push_back("didBecomeActive"); }

void SampleAppDelegate::didEnterBackground(ui::Application&) { events.push_back("didEnterBackground"); }

void SampleAppDelegate::willTerminate(ui::Application&) { events.push_back("willTerminate"); }

}  // namespace shelltest
