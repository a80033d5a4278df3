#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ASWebAuthenticationSessionDismiss.h"
#include "app/PVLoginSafariViewController.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/URL.h"
#include "platform/web/WebAuthenticationPresentationContextProviding.h"
#include "platform/web/WebAuthenticationSession.h"

namespace keyvant {

// Runs one attempt of the system's sign-in sheet for a sign-in screen. It is never shown itself;
// it lives until its sheet has ended and then hands the redirect to the app, tells the screen of a
// cancel, or shows why the sheet failed. Main thread only.
class PVASWebAuthenticationSession : public PVLoginSafariViewController,
                                     public platform::web::WebAuthenticationPresentationContextProviding {
 public:
  std::shared_ptr<platform::web::WebAuthenticationSession> ASWebAuthSession;
  std::shared_ptr<ASWebAuthenticationSessionDismiss> dismissDelegate;

  // The key window, else the first window.
  std::shared_ptr<platform::ui::Window> presentationAnchor(
      platform::web::WebAuthenticationSession& session) override;
  // Starts the sheet on the sign-in page; nothing for a text that is no URL.
  void useASWebAuthenticationSession(const std::string& loginURL);
  // The sheet's completion: the redirect goes to the app; a cancel closes the sign-in screen; any
  // other failure is shown as a toast and leaves it up.
  void sessionEnded(const std::optional<platform::URL>& callbackURL,
                    const std::optional<platform::Error>& error);

 private:
  // The sign-in screen keeps its place while the sheet shows (ViewController::keepsPlace).
  void holdPlace(bool held);
};

}  // namespace keyvant
