#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/RoutingQuery.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
}

namespace keyvant {

// The approval screen of one pending sign-in.
class PVPushVerifyViewController : public platform::ui::ViewController {
 public:
  // The request parsed from a push.
  RoutingQuery::RequestDictionary pushInfo;
  // The text of a browser approval link.
  std::optional<std::string> inAppPushInfo;
  // The request came from another service's authenticator entry.
  bool thirdPartyPush = false;
  // Runs once the server has answered the user's approval or denial.
  std::function<void()> onComplete;
  // Runs once the screen has closed itself without an answer.
  std::function<void()> onClosedUnanswered;

  void loadView() override;
  void viewDidLoad() override;

  // Shows the account and the sign-in attempt of the current `pushInfo`; closes the screen when
  // the request names no account saved on this device.
  void setLabels();

 private:
  std::weak_ptr<platform::ui::Label> accountLabel_;
  std::weak_ptr<platform::ui::Label> detailsLabel_;
};

}  // namespace keyvant
