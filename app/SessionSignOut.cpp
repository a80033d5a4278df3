/*
 * Asks for confirmation, ends a session on the server and shows the outcome. Each running sign-out
 * is registered as a change under the current account and session ID, and `showWhetherSigningOut`
 * uses the same key to cover a row that shows that session.
 */
#include "app/SessionSignOut.h"

#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVSession.h"
#include "app/PVUIUtil.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/ViewController.h"

namespace keyvant {

namespace ui = platform::ui;

void SessionSignOut::confirm(const std::shared_ptr<ui::ViewController>& screen, const std::shared_ptr<PVSession>& session,
                             const std::shared_ptr<ui::View>& forView, std::function<void()> signedOut) {
  if (!screen || !session) return;
  KAnalytics::trackEvent(KAEventType::SESSIONS_VIEW_DELETE_SESSION_CLICKED);
  // Weak, so that neither the pop-up's handler nor the pending request keeps the screen alive.
  const auto weakScreen = std::weak_ptr(screen);
  UIViewControllerExtension::showPopUpAlert(
      screen, session->title, Localized::string("Sessions_delete_subtitle"), nullptr, Localized::string("Common_ok"),
      Localized::string("Common_cancel"),
      [weakScreen, session, weakView = std::weak_ptr(forView), signedOut = std::move(signedOut)] {
        const auto screen = weakScreen.lock();
        if (!screen) return;
        const auto view = weakView.lock();
        auto change = PVUIUtil::shared()->changesUnderWay().begin(
            ChangesUnderWay::session(ChangesUnderWay::currentKuid(), session->ID), view ? view : screen->view());
        // Without a registered change no request is sent.
        if (!change) return;
        session->terminate(*change, [weakScreen, signedOut, change](bool done, std::optional<platform::Error> error,
                                                                    const std::string& kuid) {
          // Ended before the checks below, so that their early returns cannot leave the change
          // open.
          change->end();
          // An answer for a screen that has gone, or for another account than the one shown, is dropped.
          const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weakScreen.lock() : nullptr;
          if (!screen) return;
          if (error) return UIViewControllerExtension::showFailure(screen, *error);
          // An answer with neither success nor error shows no toast and does not run `signedOut`.
          if (!done) return;
          UIViewControllerExtension::showToast(screen, Localized::string("Sessions_delete_success"), true);
          if (signedOut) signedOut();
        });
      },
      nullptr);
}

void SessionSignOut::showWhetherSigningOut(const PVSession& session, const std::shared_ptr<ui::View>& rowView) {
  if (!rowView) return;
  auto& changes = PVUIUtil::shared()->changesUnderWay();
  // Uncovered first, since a reused row may still carry the cover of the session it showed before.
  changes.uncover(*rowView);
  changes.coverWhileRunning(ChangesUnderWay::session(ChangesUnderWay::currentKuid(), session.ID), rowView);
}

}  // namespace keyvant
