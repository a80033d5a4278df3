/*
 * Builds the sample app's screens and records what the platform tells its delegate. Launch puts a
 * FirstScreen inside a navigation controller; its Next button pushes a ListScreen with the typed
 * name, and choosing a row there opens an alert. Answers that come later, from the owner's check,
 * the camera request, the launch timer and the alert, reach a screen through a weak pointer and
 * are dropped if it is gone. Both screens need a shared_ptr owner, because they call
 * shared_from_this, and their labels exist only once loadView has run.
 */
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

// The rows of ListScreen: numberOfRows returns the size, and cellForRow and didSelectRow index by
// row. With three names the valid rows are 0 to 2; at() throws std::out_of_range for others.
const std::vector<std::string> kPeople = {"Ann", "Bob", "Cy"};

// A nullopt text is for labels filled in later, as status_ is by showStatus and greeted_ by the
// alert's OK action.
std::shared_ptr<platform::ui::Label> label(platform::ui::Rect frame, std::optional<std::string> text) {
  auto made = std::make_shared<platform::ui::Label>(frame);
  made->setText(std::move(text));
  return made;
}

std::shared_ptr<platform::ui::Button> button(platform::ui::Rect frame, const std::string& title) {
  auto made = std::make_shared<platform::ui::Button>(frame);
  made->setTitle(title);
  return made;
}

}  // namespace

// Lays the views out in fixed frames on a 390 by 844 root. Only name_ and status_ stay as members,
// because next and showStatus use them after this returns.
void FirstScreen::loadView() {
  auto root = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 390, 844));
  name_ = std::make_shared<platform::ui::TextField>(platform::ui::Rect(20, 160, 350, 40));
  name_->setPlaceholder("Name");
  name_->setAccessibilityIdentifier("name");
  status_ = label(platform::ui::Rect(20, 360, 350, 30), std::nullopt);
  auto next = button(platform::ui::Rect(20, 210, 350, 40), "Next");
  auto unlock = button(platform::ui::Rect(20, 260, 350, 40), "Unlock");
  auto scan = button(platform::ui::Rect(20, 310, 350, 40), "Scan");
  // shared_from_this gives a pointer to a base type, so it is cast down to fit the FirstScreen
  // member function passed beside it.
  next->addTarget(std::static_pointer_cast<FirstScreen>(shared_from_this()), &FirstScreen::next,
                  platform::ui::ControlEvent::touchUpInside);
  unlock->addTarget(std::static_pointer_cast<FirstScreen>(shared_from_this()), &FirstScreen::unlock,
                    platform::ui::ControlEvent::touchUpInside);
  scan->addTarget(std::static_pointer_cast<FirstScreen>(shared_from_this()), &FirstScreen::openCamera,
                  platform::ui::ControlEvent::touchUpInside);
  const std::vector<std::shared_ptr<platform::ui::View>> shown = {
      label(platform::ui::Rect(20, 120, 350, 30), "Who are you?"), name_, next, unlock, scan, status_};
  for (const auto& view : shown) root->addSubview(view);
  registerOutlet("status", status_);
  setView(root);
}

void FirstScreen::viewDidLoad() { setTitle("Welcome"); }

// Needs loadView to have run, since status_ is made there.
void FirstScreen::showStatus(const std::string& status) { status_->setText(status); }

void FirstScreen::next() {
  // The text is read at the moment of the tap and kept by the new screen, so later edits to the
  // field do not change a list already pushed.
  navigationController()->pushViewController(std::make_shared<ListScreen>(name_->text()), true);
}

void FirstScreen::unlock() {
  // Held weakly so that a pending check does not keep the screen alive.
  const std::weak_ptr<FirstScreen> weak = std::static_pointer_cast<FirstScreen>(shared_from_this());
  platform::auth::AuthenticationContext().evaluatePolicy(
      platform::auth::Policy::deviceOwnerAuthentication, "Unlock the sample",
      [weak](bool success, std::optional<platform::Error> error) {
        // A refusal shows the error's code, or "Refused 0" when no error came with it. The text is
        // finished here, so only a string and the weak pointer go on to the main queue.
        const auto status =
            success ? std::string("Unlocked") : "Refused " + std::to_string(error ? error->code : 0);
        // The label is changed on the main queue, whichever queue the answer arrives on.
        platform::DispatchQueue::main()->async([weak, status] {
          if (auto screen = weak.lock()) screen->showStatus(status);
        });
      });
}

void FirstScreen::openCamera() {
  const std::weak_ptr<FirstScreen> weak = std::static_pointer_cast<FirstScreen>(shared_from_this());
  // Both answers are passed on, so startCamera also deals with a refusal.
  platform::camera::CaptureDevice::requestAccess(platform::camera::MediaType::video, [weak](bool granted) {
    platform::DispatchQueue::main()->async([weak, granted] {
      if (auto screen = weak.lock()) screen->startCamera(granted);
    });
  });
}

void FirstScreen::startCamera(bool granted) {
  // Without access no device is looked up. A refusal and a device that gives no input both leave a
  // null input and end in "No camera", with camera_ untouched.
  auto input =
      granted
          ? platform::camera::CaptureDeviceInput::make(platform::camera::CaptureDevice::defaultDevice(platform::camera::MediaType::video))
          : nullptr;
  if (!input) return showStatus("No camera");
  auto output = std::make_shared<platform::camera::MetadataOutput>();
  // Scans are delivered on the main queue, which lets metadataOutput call showStatus directly.
  output->setMetadataObjectsDelegate(std::static_pointer_cast<FirstScreen>(shared_from_this()),
                                     platform::DispatchQueue::main());
  output->setMetadataObjectTypes({platform::camera::MetadataObjectType::qr});
  // Kept in a member so that the session outlives this call; a later start replaces it.
  camera_ = platform::camera::CaptureSession::make();
  camera_->addInput(std::move(input));
  camera_->addOutput(std::move(output));
  camera_->startRunning();
  showStatus("Camera on");
}

void FirstScreen::metadataOutput(platform::camera::MetadataOutput&,
                                 const std::vector<std::shared_ptr<const platform::camera::MetadataObject>>& objects) {
  // Joins the texts of all codes in one delivery: "a" and "b" show as "Scanned a + b". Objects
  // that are not machine-readable codes, or have no text, are skipped.
  std::string scanned;
  for (const auto& object : objects) {
    auto code = std::dynamic_pointer_cast<const platform::camera::MachineReadableCodeObject>(object);
    if (code && code->stringValue()) scanned += (scanned.empty() ? "" : " + ") + *code->stringValue();
  }
  showStatus("Scanned " + scanned);
}

void ListScreen::loadView() {
  auto root = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 390, 844));
  greeted_ = label(platform::ui::Rect(20, 110, 350, 30), std::nullopt);
  table_ = std::make_shared<platform::ui::TableView>(platform::ui::Rect(0, 150, 390, 694));
  // The identifier must match the one cellForRow dequeues with.
  table_->registerCell("person", [] { return std::make_shared<platform::ui::TableViewCell>(); });
  root->addSubview(greeted_);
  root->addSubview(table_);
  setView(root);
}

void ListScreen::viewDidLoad() {
  // An empty name gives "Hello", and "Ann" gives "Hello, Ann".
  setTitle(name_.empty() ? "Hello" : "Hello, " + name_);
  // One pointer to this screen is handed to the table as two interfaces, data source and delegate.
  // The table already exists, because loadView made it.
  const auto self = std::static_pointer_cast<ListScreen>(shared_from_this());
  table_->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  table_->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
}

int ListScreen::numberOfRows(platform::ui::TableView&, int) { return static_cast<int>(kPeople.size()); }

std::shared_ptr<platform::ui::TableViewCell> ListScreen::cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) {
  auto cell = table.dequeueReusableCell("person", indexPath);
  // A dequeued cell may have served another row, so its text is set every time.
  cell->textLabel()->setText(kPeople.at(static_cast<std::size_t>(indexPath.row)));
  return cell;
}

void ListScreen::didSelectRow(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) {
  // Copied out of the list because the OK handler captures it and runs after this method has
  // returned. Cancel has no handler, so it leaves greeted_ as it was.
  const auto person = kPeople.at(static_cast<std::size_t>(indexPath.row));
  auto alert =
      platform::ui::AlertController::make("Greet " + person + "?", std::nullopt, platform::ui::AlertControllerStyle::alert);
  const std::weak_ptr<ListScreen> weak = std::static_pointer_cast<ListScreen>(shared_from_this());
  alert->addAction(platform::ui::AlertAction::make("Cancel", platform::ui::AlertActionStyle::cancel));
  alert->addAction(
      platform::ui::AlertAction::make("OK", platform::ui::AlertActionStyle::standard, [weak, person](platform::ui::AlertAction&) {
        if (auto screen = weak.lock()) screen->greeted_->setText("Greeted " + person);
      }));
  present(alert, true);
}

bool SampleAppDelegate::didFinishLaunching(platform::ui::Application& application, const nlohmann::json&) {
  // The count is noted before anything else is set up, so it shows the windows the application had
  // on entry.
  events.push_back("didFinishLaunching with " + std::to_string(application.windows().size()) + " window");
  auto first = std::make_shared<FirstScreen>();
  // The window must already be set by whoever launches the app; this only gives it its root.
  window->setRootViewController(platform::ui::NavigationController::withRootViewController(first));
  // Registers the two answers to a sign-in push under the category name that such a payload
  // carries in "category".
  platform::notifications::UserNotificationCenter::current().setNotificationCategories(
      {{kSignInCategory,
        {{"Allow", "Allow", {}}, {"Deny", "Deny", {.authenticationRequired = false, .destructive = true}}}}});
  application.registerForRemoteNotifications();
  // The timer's handler holds the screen weakly, so waiting for the half minute does not prolong
  // its life.
  const std::weak_ptr<FirstScreen> weak = first;
  platform::Timer::scheduledTimer(std::chrono::seconds(30), false, [weak](platform::Timer&) {
    if (auto screen = weak.lock()) screen->showStatus("Half a minute passed");
  });
  return true;
}

void SampleAppDelegate::didRegisterForRemoteNotifications(platform::ui::Application&, const platform::Data& token) {
  deviceToken = token;
}

void SampleAppDelegate::didReceiveRemoteNotification(
    platform::ui::Application&, const nlohmann::json& userInfo,
    std::function<void(platform::ui::BackgroundFetchResult)> completion) {
  // Stored before completion is called, so code that reacts to the completion already finds the
  // payload in pushes. The result is newData whatever the payload holds.
  pushes.push_back(userInfo);
  completion(platform::ui::BackgroundFetchResult::newData);
}

bool SampleAppDelegate::openURL(platform::ui::Application&, const platform::URL& url, const nlohmann::json&) {
  // Every URL is accepted; only its text is kept, and the options are ignored.
  events.push_back("openURL " + url.absoluteString());
  return true;
}

// This and the next two calls add to the same list as launch and openURL, so their order relative
// to each other can be read from it.
void SampleAppDelegate::didBecomeActive(platform::ui::Application&) { events.push_back("didBecomeActive"); }

void SampleAppDelegate::didEnterBackground(platform::ui::Application&) { events.push_back("didEnterBackground"); }

void SampleAppDelegate::willTerminate(platform::ui::Application&) { events.push_back("willTerminate"); }

}  // namespace shelltest
