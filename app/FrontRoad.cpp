#include "app/FrontRoad.h"

#include "app/PVUtil.h"
#include "app/PVUtilAppBuild.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIWindowExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

namespace keyvant {

FrontRoad::FrontRoad(std::function<std::shared_ptr<platform::ui::Window>()> window)
    : window_(std::move(window)) {}

std::shared_ptr<FrontRoad> FrontRoad::make(std::function<std::shared_ptr<platform::ui::Window>()> window) {
  const auto road = std::shared_ptr<FrontRoad>(new FrontRoad(std::move(window)));
  road->answered_ = platform::NotificationCenter::defaultCenter().addObserver(
      PVUtilAppBuild::kSessionExpiredAnsweredNotification, nullptr,
      [weak = std::weak_ptr(road)](const platform::Notification&) {
        if (const auto self = weak.lock()) self->answered();
      });
  return road;
}

void FrontRoad::returning() {
  if (auto tell = PVUtil::shared()->finishSignOutsLeftForTheApp()) toSay_.push_back(std::move(tell));
}

void FrontRoad::returned() {
  if (saying_ || toSay_.empty()) return;
  say();
}

void FrontRoad::say() {
  saying_ = true;
  // On the next turn: the screen the return queued stands by then, to be said over.
  platform::DispatchQueue::main()->async([weak = weak_from_this(), tells = std::exchange(toSay_, {})] {
    const auto self = weak.lock();
    if (!self) return;
    const auto tell = [tells](platform::ui::Window&) {
      for (const auto& each : tells) each();
    };
    const auto window = self->window_();
    if (!window) return self->answered();
    // Behind the lock it comes first once the owner has passed, and holds back what waited with it
    // (an update offer, a question) until it is answered.
    window->showFirstWhenFree(tell);
  });
}

void FrontRoad::answered() {
  if (!saying_) return;
  saying_ = false;
  if (!toSay_.empty()) return say();
  while (!held_.empty() && !holdsWaysIn()) {
    auto [behindLock, route] = std::move(held_.front());
    held_.pop_front();
    pass(behindLock, std::move(route));
  }
}

void FrontRoad::wayIn(bool behindLock, std::function<void()> route) {
  if (holdsWaysIn()) {
    held_.emplace_back(behindLock, std::move(route));
    return;
  }
  pass(behindLock, std::move(route));
}

void FrontRoad::pass(bool behindLock, std::function<void()> route) {
  const auto window = behindLock ? window_() : nullptr;
  if (!window) return route();
  // What was asked behind the lock waits in the window, in the order asked, over what the owner
  // lands on.
  window->showWhenFree([route = std::move(route)](platform::ui::Window&) { route(); });
}

void FrontRoad::landed(std::string name) {
  if (landings_.empty()) {
    platform::DispatchQueue::main()->async([weak = weak_from_this()] {
      if (const auto self = weak.lock()) self->sayPassedOver();
    });
  }
  landings_.push_back(std::move(name));
}

void FrontRoad::sayPassedOver() {
  auto landings = std::exchange(landings_, {});
  if (landings.size() < 2) return;
  landings.pop_back();
  std::string names;
  for (const auto& name : landings) names += (names.empty() ? "" : ", ") + name;
  const auto window = window_();
  const auto visible = window ? UIWindowExtension::visibleViewController(*window) : nullptr;
  UIViewControllerExtension::showToast(
      visible,
      Localized::format(landings.size() == 1 ? "PV_wayIn_passedOver" : "PV_wayIn_passedOver_many", names),
      false);
}

}  // namespace keyvant
