#include "app/PVASWebAuthenticationSession.h"

#include "app/AppDelegate.h"
#include "app/UIViewControllerExtension.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace keyvant {
namespace {

// The platform's code of a sheet the user cancelled, as its description names it.
constexpr const char* kCancelledMarker = "error 1";

}  // namespace

std::shared_ptr<platform::ui::Window> PVASWebAuthenticationSession::presentationAnchor(
    platform::web::WebAuthenticationSession&) {
  const auto& application = platform::ui::Application::shared();
  if (auto key = application.keyWindow()) return key;
  const auto windows = application.windows();
  return windows.empty() ? nullptr : windows.front();
}

void PVASWebAuthenticationSession::useASWebAuthenticationSession(const std::string& loginURL) {
  const auto url = platform::URL::make(loginURL);
  if (!url) return;
  // The sheet's completion keeps this runner alive until the sheet has ended.
  const auto runner = sharedAs<PVASWebAuthenticationSession>();
  ASWebAuthSession = platform::web::WebAuthenticationSession::make(
      *url, std::nullopt,
      [runner](std::optional<platform::URL> callbackURL, std::optional<platform::Error> error) {
        runner->sessionEnded(callbackURL, error);
      });
  ASWebAuthSession->setPresentationContextProvider(runner);
  // The sheet lies over the whole window, whatever screen is beneath: a way in that would change
  // the screens waits for it, as for a request's card.
  holdPlace(ASWebAuthSession->start());
}

void PVASWebAuthenticationSession::holdPlace(bool held) {
  if (const auto screen = std::dynamic_pointer_cast<platform::ui::ViewController>(dismissDelegate))
    screen->setKeepsPlace(held);
}

void PVASWebAuthenticationSession::sessionEnded(const std::optional<platform::URL>& callbackURL,
                                                const std::optional<platform::Error>& error) {
  holdPlace(false);
  if (!error) {
    if (const auto app =
            AppDelegate::current()) {
      app->safariRedirected(callbackURL ? callbackURL->query() : std::nullopt);
    }
    return;
  }
  if (error->localizedDescription().find(kCancelledMarker) != std::string::npos) {
    if (dismissDelegate) dismissDelegate->didDismiss();
    return;
  }
  // The runner has no screen of its own: the toast shows over the sign-in screen it serves.
  UIViewControllerExtension::showToast(
      std::dynamic_pointer_cast<platform::ui::ViewController>(dismissDelegate),
      "Unable to login, please try again later", false);
  // The sheet has gone: a way in that waited for it comes now.
  if (const auto window = ASWebAuthSession ? ASWebAuthSession->presentationAnchor() : nullptr) window->showWaiting();
}

}  // namespace keyvant
