#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class View;
class ViewController;
}  // namespace platform::ui

namespace keyvant {

class PVSession;

// What the session screens do when a card or row asks to sign its session out: the usage event,
// the question, the overlay over `forView` while the server ends the session, and the toast of
// the outcome. `signedOut` runs after a success while `screen` still exists.
class SessionSignOut {
 public:
  static void confirm(const std::shared_ptr<platform::ui::ViewController>& screen,
                      const std::shared_ptr<PVSession>& session, const std::shared_ptr<platform::ui::View>& forView,
                      std::function<void()> signedOut);
  // A row or card showing `session`, covered while its sign-out runs, wherever that was started.
  static void showWhetherSigningOut(const PVSession& session, const std::shared_ptr<platform::ui::View>& rowView);
};

}  // namespace keyvant
