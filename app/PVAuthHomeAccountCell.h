#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Control;
class Image;
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class MultiAccountsDelegate;
class PVUser;

// What the four cards of the accounts drawer share: the account's photo, name and e-mail address,
// and the tick that marks the current account and asks the drawer to make the card's account
// current. Setting the account renders the card.
class PVAuthHomeAccountCell : public platform::ui::TableViewCell {
 public:
  explicit PVAuthHomeAccountCell(const std::string& reuseIdentifier);

  std::weak_ptr<platform::ui::View> viewContent;
  std::weak_ptr<platform::ui::ImageView> imageUser;
  std::weak_ptr<platform::ui::Label> labelUserName;
  std::weak_ptr<platform::ui::Button> buttonTick;
  // Held weakly: the drawer owns the table that owns the card.
  std::weak_ptr<MultiAccountsDelegate> delegate;

  const std::shared_ptr<PVUser>& user() const { return user_; }
  void setUser(std::shared_ptr<PVUser> user);

  // The tick's action.
  virtual void makeCurrentAccount(platform::ui::Control& sender);

  // The width of the scene's cards, which their corner radii are taken from.
  static constexpr double kDesignWidth = 335;

 protected:
  // The label that shows the e-mail address.
  virtual std::shared_ptr<platform::ui::Label> emailLabel() const = 0;
  // What the card shows beyond photo, name, e-mail and tick.
  virtual void renderDetails(const PVUser&) {}
  // The delegate and the card's account, when the card has both.
  template <class Ask>
  void askDelegate(Ask&& ask) {
    const auto listener = delegate.lock();
    if (listener && user_) ask(*listener, user_);
  }
  // Shows `image` redrawn as a template, in `tint`.
  static void setTinted(const std::weak_ptr<platform::ui::ImageView>& view,
                        const std::shared_ptr<const platform::ui::Image>& image,
                        const platform::ui::Color& tint);
  // The asset colour "PVPink", else the system purple.
  static platform::ui::Color pinkTint();
  // The prototype's photo, name, tick and `email`, laid into `content`.
  void addCommonViews(const std::shared_ptr<platform::ui::View>& content,
                      const std::shared_ptr<platform::ui::Label>& email);

 private:
  void renderPhoto(const PVUser& user);

  std::shared_ptr<PVUser> user_;
};

}  // namespace keyvant
