/*
 * Joins the text of separate layers, the app's first, reading their state anew at each call and
 * caching nothing. The app's layer always yields text, while the sign-in sheet and the owner check
 * yield an empty string when they are not up, and so leave no trace.
 */
#include "deviceshell/DeviceScreen.h"

#include "deviceshell/ExpandedNotification.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/web/WebAuthenticationSession.h"

namespace deviceshell {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string DeviceScreen::render() const {
  return renderApp() + renderSignInSheet() + (notification_ ? notification_->render() : "") +
         renderOwnerCheck();
}

std::string DeviceScreen::renderApp() {
  // Comes before the window, so a key window is not drawn while the app is in the background.
  if (platform::ui::Application::shared().applicationState() == platform::ui::ApplicationState::background) {
    return "Home screen\n";
  }
  const auto window = platform::ui::ScreenRenderer::renderKeyWindow();
  return window.empty() ? "No key window\n" : window;
}

std::string DeviceScreen::renderSignInSheet() {
  const auto sheet = platform::web::WebAuthenticationSession::presented();
  if (!sheet) return {};
  std::string text = "SignInSheet\n";
  // A page with status 200 ends its line in 200; a failed one shows its error instead.
  if (const auto& page = sheet->shownPage()) {
    text += "  Page " + quoted(page->url) +
            (page->error ? " failed: " + page->error->localizedDescription()
                         : " " + std::to_string(page->statusCode)) +
            "\n";
    for (const auto& link : sheet->linkTexts()) text += "    Link " + quoted(link) + "\n";
  } else {
    text += "  Loading\n";
  }
  return text + "  Button \"Cancel\"\n";
}

std::string DeviceScreen::renderOwnerCheck() {
  const auto& prompt = platform::auth::OwnerCheckPrompt::shared();
  if (!prompt.isShowing()) return {};
  // A prompt without a reason still shows, with empty quotes.
  return "OwnerCheck " + quoted(prompt.shownReason().value_or("")) + "\n";
}

}  // namespace deviceshell
