#pragma once

#include <memory>

namespace platform::ui {
class View;
}

namespace keyvant {

class PVSession;

// How a session card or row passes on a tap on its sign-out button, with the view that shows the
// progress.
class PVSessionDelegate {
 public:
  virtual ~PVSessionDelegate() = default;
  virtual void didTapDeleteSession(const std::shared_ptr<PVSession>& session,
                                   const std::shared_ptr<platform::ui::View>& forView) = 0;
};

}  // namespace keyvant
