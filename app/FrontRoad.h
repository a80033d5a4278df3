#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NotificationToken.h"

namespace platform::ui {
class Window;
}  // namespace platform::ui

namespace keyvant {

// The one road every way back to the front takes (a return, a tapped notification, a quick action,
// a link, a start), in one order: the lock, when the way asks for it; then the sign-outs the
// notification extension left, said with what went along and answered; then the way in. Whatever
// way comes, it waits here for what stands before it. Main thread only.
class FrontRoad : public std::enable_shared_from_this<FrontRoad> {
 public:
  // `window`: where the app shows, asked each time the road needs it.
  static std::shared_ptr<FrontRoad> make(std::function<std::shared_ptr<platform::ui::Window>()> window);

  // The app starts or comes back to the front: the sign-outs the extension left are finished now,
  // before anything reads the accounts, and said once the return has brought its way in.
  void returning();
  // The return has brought all it brings (the app is active): what it finished is said, over the
  // screen the return put up, or first past the lock while the lock stands.
  void returned();
  // A way in: `route` runs now, or once what stands before it has gone. `behindLock`: the caller has
  // put the lock up for it, and it runs once the owner has passed.
  void wayIn(bool behindLock, std::function<void()> route);
  // A way in has landed on the screen `name` names. Of the ways in landing in one turn, only the last
  // one's screen stays: each before it is said passed over.
  void landed(std::string name);

 private:
  explicit FrontRoad(std::function<std::shared_ptr<platform::ui::Window>()> window);

  bool holdsWaysIn() const { return saying_ || !toSay_.empty(); }
  void say();
  void answered();
  void pass(bool behindLock, std::function<void()> route);
  void sayPassedOver();

  std::function<std::shared_ptr<platform::ui::Window>()> window_;
  // Sign-outs finished and not yet said.
  std::vector<std::function<void()>> toSay_;
  // Said, and not yet answered.
  bool saying_ = false;
  // The ways in that came while sign-outs wait to be said or answered, in the order they came.
  std::deque<std::pair<bool, std::function<void()>>> held_;
  // The screens ways in landed on this turn.
  std::vector<std::string> landings_;
  platform::NotificationToken answered_;
};

}  // namespace keyvant
