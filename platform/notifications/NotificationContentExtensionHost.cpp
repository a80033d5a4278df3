/*
 * Loads an extension library, has its exported function make one extension, and then passes that
 * extension a notification and the actions tapped on it. Both canLoad and load go through the same
 * symbol lookup, so a bad library fails with the same codes in either. The host, the extension and
 * its pending answers share one NotificationInterface, whose shown flag decides whether an action
 * is still accepted. An action is refused until present has been called.
 */
#include "platform/notifications/NotificationContentExtensionHost.h"

#include <dlfcn.h>

#include <utility>

#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace platform::notifications {
namespace {

// The null result lets a caller report and leave in one statement; without an `error` to fill, the
// reason is dropped.
std::unique_ptr<NotificationContentExtensionHost> fail(std::optional<Error>* error, int code,
                                                       std::string description) {
  if (error) {
    *error =
        Error::withDescription(NotificationContentExtensionHost::kErrorDomain, code, std::move(description));
  }
  return nullptr;
}

// The library's entry point; none, with the reason in `error`, when it has none.
MakeNotificationContentExtension entryPoint(const std::filesystem::path& library, std::optional<Error>* error) {
  // Never closed: see the header.
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW binds undefined functions while loading, so a library that lacks one fails here and
  // not in the middle of a later call.
  if (!handle) {
    fail(error, NotificationContentExtensionHost::kCannotLoadLibrary, ::dlerror());
    return nullptr;
  }
  auto* make = reinterpret_cast<MakeNotificationContentExtension>(
      ::dlsym(handle, kMakeNotificationContentExtensionSymbol));
  if (!make) {
    fail(error, NotificationContentExtensionHost::kNoEntryPoint,
         library.string() + " does not export " + kMakeNotificationContentExtensionSymbol);
  }
  return make;
}

}  // namespace

bool NotificationContentExtensionHost::canLoad(const std::filesystem::path& library, std::optional<Error>* error) {
  if (!entryPoint(library, error)) return false;
  // Clears what an earlier call may have left, so a set error means that this call failed.
  if (error) error->reset();
  return true;
}

std::unique_ptr<NotificationContentExtensionHost> NotificationContentExtensionHost::load(
    const std::filesystem::path& library, std::optional<Error>* error) {
  auto* make = entryPoint(library, error);
  if (!make) return nullptr;
  auto interface = std::make_shared<NotificationInterface>();
  std::shared_ptr<NotificationContentExtension> extension;
  make(interface, &extension);
  // The entry point returns nothing, so a pointer still empty after the call is how it signals
  // failure.
  if (!extension) return fail(error, kNoExtension, library.string() + " made no extension");
  if (error) error->reset();
  return std::make_unique<NotificationContentExtensionHost>(std::move(interface), std::move(extension));
}

NotificationContentExtensionHost::NotificationContentExtensionHost(
    std::shared_ptr<NotificationInterface> interface, std::shared_ptr<NotificationContentExtension> extension)
    : interface_(std::move(interface)), extension_(std::move(extension)) {
  // The cast shares ownership with extension_, so window and host hold the same object; for an
  // extension that is no view controller it gives null and window_ stays empty.
  if (auto screen = std::dynamic_pointer_cast<ui::ViewController>(extension_)) {
    window_ = std::make_shared<ui::Window>();
    window_->setRootViewController(std::move(screen));
  }
}

void NotificationContentExtensionHost::present(Notification notification) {
  notification_ = std::move(notification);
  // Shown before the extension is told: one that dismisses itself inside the call stays dismissed,
  // whereas the reverse order would show it again.
  interface_->show();
  const auth::OwnerCheckPrompt::AskingForNotification asking;
  extension_->didReceiveNotification(*notification_);
}

bool NotificationContentExtensionHost::performAction(const std::string& actionIdentifier) {
  // After a dismissal this refuses further actions until present is called again.
  if (!notification_ || !interface_->isShown()) return false;
  NotificationResponse response{*notification_, actionIdentifier};
  // The owner check the extension asks for its answer shows over the notification.
  const auth::OwnerCheckPrompt::AskingForNotification asking;
  // The answer may come later, after the host is gone; the interface outlives it.
  extension_->didReceiveNotificationResponse(
      response, [interface = interface_, response](NotificationContentExtensionResponseOption option) {
        interface->handleResponseOption(option, response);
      });
  // True means the action was handed over; the extension may not have answered yet.
  return true;
}

}  // namespace platform::notifications
