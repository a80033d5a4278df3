#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/RoutingQuery.h"

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// The screens of a pending sign-in that the routing opens over the visible screen: the approval
// and the other-options screen. Each keeps its place until answered, and closes when it runs its
// continuation, leaving what it covered as it was; when it covered the launch placeholder, the
// signed-in tab shell takes over the window.
class RequestScreens {
 public:
  static void presentApproval(const std::shared_ptr<platform::ui::ViewController>& visible,
                              const RoutingQuery::RequestDictionary& pushInfo,
                              const std::optional<std::string>& inAppPushInfo, bool thirdPartyPush);
  static void presentOtherOptions(const std::shared_ptr<platform::ui::ViewController>& visible,
                                  const RoutingQuery::RequestDictionary& pushInfo);
};

}  // namespace keyvant
