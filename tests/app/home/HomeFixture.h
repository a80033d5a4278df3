#pragma once

#include <memory>
#include <string>

#include "app/PVAuthHomeViewController.h"
#include "app/PVTabBarController.h"
#include "tests/app/signout/SignOutFixture.h"

namespace hometest {

// The signed-in tab shell as the window's root beside the local servers, with the home screen of
// its first tab. The accounts are signed in by the test before it shows home.
class HomeFixture : public signouttest::SignOutFixture {
 protected:
  ~HomeFixture() override;

  // The shell shown and home's launch sync finished; the first-run coach marks are stopped.
  std::shared_ptr<keyvant::PVAuthHomeViewController> showHome();
  // Waits until everything set off has ended, on every thread.
  void settle();
  // The record as stored after `change`, drawn again by home.
  void redrawWith(const std::string& kuid, const std::function<void(keyvant::PVUser&)>& change);
  // The photo requests the accounts server got.
  std::size_t photoRequests();

  std::shared_ptr<keyvant::PVTabBarController> shell;
  std::shared_ptr<keyvant::PVAuthHomeViewController> home;
};

// Whether the outlet's view shows.
template <class View>
bool shows(const std::weak_ptr<View>& outlet) {
  const auto view = outlet.lock();
  return view && !view->isHidden();
}

}  // namespace hometest
