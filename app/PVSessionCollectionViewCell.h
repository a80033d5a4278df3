#pragma once

#include <memory>

#include "platform/ui/CollectionViewCell.h"

namespace platform::ui {
class Button;
class Image;
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class PVSession;
class PVSessionDelegate;

// A session's card in the map screen's strip: its title, kind, age, icon and sign-out button.
class PVSessionCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "cell";
  // A card's size: its icon, three lines of text and the sign-out button.
  static constexpr double kCardWidth = 300;
  static constexpr double kCardMargin = 12;
  static constexpr double kCardLineHeight = 22;
  static constexpr double kCardHeight = 4 * kCardLineHeight + 2 * kCardMargin;

  PVSessionCollectionViewCell();

  std::weak_ptr<platform::ui::Label> labelSessionTitle;
  std::weak_ptr<platform::ui::Label> labelSessionType;
  std::weak_ptr<platform::ui::Label> labelSessionTime;
  std::weak_ptr<platform::ui::ImageView> imageSessionIcon;
  std::weak_ptr<platform::ui::Button> buttonLogout;
  std::weak_ptr<PVSessionDelegate> sessionDelegate;

  const std::shared_ptr<PVSession>& session() const { return session_; }
  // Fills the card; none leaves it as it is.
  void setSession(std::shared_ptr<PVSession> session);
  void logout();

  // The title a session's card or row shows, and the icon named after it.
  static std::string titleOf(const PVSession& session);
  static std::shared_ptr<const platform::ui::Image> iconFor(const std::string& title);

 private:
  std::shared_ptr<PVSession> session_;
};

}  // namespace keyvant
