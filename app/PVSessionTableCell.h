#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class PVSession;
class PVSessionDelegate;

// A session's row in the sessions list: title with its current and primary marks, kind, place and
// age, icon, and a sign-out button for the sessions that may be ended here.
class PVSessionTableCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "cell";

  PVSessionTableCell();

  std::weak_ptr<platform::ui::Label> labelSessionTitle;
  std::weak_ptr<platform::ui::Label> labelSessionType;
  std::weak_ptr<platform::ui::Label> labelSessionTime;
  std::weak_ptr<platform::ui::ImageView> imageSessionIcon;
  std::weak_ptr<platform::ui::Button> buttonLogout;
  std::weak_ptr<PVSessionDelegate> sessionDelegate;

  const std::shared_ptr<PVSession>& session() const { return session_; }
  void setSession(std::shared_ptr<PVSession> session);
  // Does nothing without a delegate or a session.
  void logoutSession();

 private:
  std::shared_ptr<PVSession> session_;
};

}  // namespace keyvant
