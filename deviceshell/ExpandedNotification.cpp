/*
 * Shows one push at a time through a notification content extension. open() checks that the
 * library loads, present() loads a fresh host, registers the push with the notification center and
 * hands it to the host, and tapAction() and render() then work on what that host shows. They share
 * host_, which is empty before the first push and after close(), so both ask isShown() before they
 * touch it.
 */
#include "deviceshell/ExpandedNotification.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "deviceshell/PushNotification.h"
#include "platform/notifications/NotificationContentExtensionHost.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/Window.h"

namespace deviceshell {
namespace {

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

std::string indented(const std::string& lines) {
  std::string text;
  std::size_t start = 0;
  // Each pass takes one line with its newline; a last line without one runs to the end of the
  // text. "a\nb" becomes "  a\n  b", and an empty text stays empty.
  while (start < lines.size()) {
    const auto end = lines.find('\n', start);
    const auto stop = end == std::string::npos ? lines.size() : end + 1;
    text += "  " + lines.substr(start, stop - start);
    start = stop;
  }
  return text;
}

}  // namespace

std::unique_ptr<ExpandedNotification> ExpandedNotification::open(const std::filesystem::path& extensionLibrary,
                                                                 std::string& error) {
  std::optional<platform::Error> problem;
  if (!platform::notifications::NotificationContentExtensionHost::canLoad(extensionLibrary, &problem)) {
    error = "the notification extension " + extensionLibrary.string() + " cannot be loaded: " +
            (problem ? problem->localizedDescription() : std::string("no reason given"));
    return nullptr;
  }
  return std::make_unique<ExpandedNotification>(extensionLibrary);
}

ExpandedNotification::ExpandedNotification(std::filesystem::path extensionLibrary)
    : library_(std::move(extensionLibrary)) {}

ExpandedNotification::~ExpandedNotification() = default;

platform::ui::ActionResult ExpandedNotification::present(const nlohmann::json& payload) {
  std::optional<platform::Error> error;
  auto host = platform::notifications::NotificationContentExtensionHost::load(library_, &error);
  if (!host) {
    return platform::ui::ActionResult::failure(
        "the notification extension did not start: " +
        (error ? error->localizedDescription() : std::string("no reason given")));
  }
  // The count rises only after the host has loaded, so the first push shown is "push-1" and a
  // failed start uses up no number.
  auto notification = PushNotification::make(payload, "push-" + std::to_string(++delivered_));
  platform::notifications::UserNotificationCenter::current().add(notification.request);
  // The host of an earlier push lives until this assignment destroys it: a load that fails above
  // leaves the shown notification as it was.
  host_ = std::move(host);
  host_->present(std::move(notification));
  return platform::ui::ActionResult::success();
}

std::optional<platform::ui::ActionResult> ExpandedNotification::tapAction(const std::string& name) {
  if (!isShown()) return std::nullopt;
  // A copy held in a local, because `action` is an iterator into it and is still read after the
  // search.
  const auto available = actions();
  const auto action = std::find_if(available.begin(), available.end(), [&](const auto& each) {
    return each.title == name || each.identifier == name;
  });
  if (action == available.end()) return std::nullopt;
  host_->performAction(action->identifier);
  return platform::ui::ActionResult::success();
}

void ExpandedNotification::close() { host_.reset(); }

std::string ExpandedNotification::render() const {
  if (!isShown()) return {};
  const auto& content = host_->notification()->request.content;
  std::string text = "Notification" + (content.title.empty() ? "" : " " + inQuotes(content.title)) + "\n";
  if (!content.body.empty()) text += "  Body " + inQuotes(content.body) + "\n";
  for (const auto& action : actions()) {
    text +=
        "  Action " + inQuotes(action.title) + (action.options.destructive ? " (destructive)" : "") + "\n";
  }
  if (const auto window = host_->window()) text += indented(platform::ui::ScreenRenderer::render(*window));
  return text;
}

bool ExpandedNotification::isShown() const {
  // The order guards each step: without a host there is nothing to ask, and render() and actions()
  // dereference notification() with no check of their own.
  return host_ && host_->notification() && host_->interface().isShown();
}

// Callers check isShown() first, since host_ and its notification are dereferenced at once. A
// category the app did not register gives no actions.
std::vector<platform::notifications::NotificationAction> ExpandedNotification::actions() const {
  const auto& category = host_->notification()->request.content.categoryIdentifier;
  for (const auto& each :
       platform::notifications::UserNotificationCenter::current().notificationCategories()) {
    if (each.identifier == category) return each.actions;
  }
  return {};
}

}  // namespace deviceshell
