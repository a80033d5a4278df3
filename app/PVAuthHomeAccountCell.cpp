/*
 * Places and fills the views that the account cards have in common. addCommonViews puts photo,
 * name, e-mail label and tick into a card's content view; setUser then writes an account into them
 * and ends with the renderDetails hook for the rest. Cards are reused, so user_ says which account
 * a card shows now, and a photo decoded late is checked against it. The tick only passes a request
 * to the weakly held delegate.
 */
#include "app/PVAuthHomeAccountCell.h"

#include "app/AppAssets.h"
#include "app/MultiAccountsDelegate.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kAccountCellMargin = 16;
constexpr double kAccountCellPhotoSide = 48;
constexpr double kAccountCellTickSide = 28;

}  // namespace

PVAuthHomeAccountCell::PVAuthHomeAccountCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::standard, reuseIdentifier) {}

// Hands out a shared pointer to the card for the tick's target, so call it after construction, not
// from a constructor.
void PVAuthHomeAccountCell::addCommonViews(const std::shared_ptr<ui::View>& content,
                                           const std::shared_ptr<ui::Label>& email) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  const double width = content->frame().width();
  auto photo = std::make_shared<ui::ImageView>(
      ui::Rect{kAccountCellMargin, kAccountCellMargin, kAccountCellPhotoSide, kAccountCellPhotoSide});
  photo->setAccessibilityIdentifier("imageUser");
  // Starts right of the photo and stops one margin short of the tick. For a content width of 335
  // it runs from x 80 with width 195 to 275, and the tick starts at 291.
  auto name = std::make_shared<ui::Label>(
      ui::Rect{2 * kAccountCellMargin + kAccountCellPhotoSide, kAccountCellMargin,
               width - 4 * kAccountCellMargin - kAccountCellPhotoSide - kAccountCellTickSide, 24});
  name->setFont(AppAssets::font("NunitoSans-Bold", 17));
  email->setFrame({2 * kAccountCellMargin + kAccountCellPhotoSide, kAccountCellMargin + 24,
                   width - 4 * kAccountCellMargin - kAccountCellPhotoSide - kAccountCellTickSide, 20});
  email->setFont(AppAssets::font("NunitoSans-Regular", 14));
  auto tick =
      std::make_shared<ui::Button>(ui::Rect{width - kAccountCellMargin - kAccountCellTickSide,
                                            kAccountCellMargin, kAccountCellTickSide, kAccountCellTickSide});
  tick->setAccessibilityIdentifier("buttonTick");
  // makeCurrentAccount is virtual, so the tick runs a subclass's override where there is one.
  tick->addTarget(sharedAs<PVAuthHomeAccountCell>(), &PVAuthHomeAccountCell::makeCurrentAccount,
                  ui::ControlEvent::touchUpInside);
  for (const auto& view :
       {std::static_pointer_cast<ui::View>(photo), std::static_pointer_cast<ui::View>(name),
        std::static_pointer_cast<ui::View>(email), std::static_pointer_cast<ui::View>(tick)}) {
    content->addSubview(view);
  }
  imageUser = photo;
  labelUserName = name;
  buttonTick = tick;
}

// A null account is stored but leaves the views untouched; from then on askDelegate does nothing.
void PVAuthHomeAccountCell::setUser(std::shared_ptr<PVUser> user) {
  user_ = std::move(user);
  if (!user_) return;
  renderPhoto(*user_);
  if (const auto email = emailLabel()) email->setText(user_->userEmail.value_or(""));
  if (const auto name = labelUserName.lock()) {
    // Without a profile the label is given no text, so a reused card does not go on showing the
    // former account's name.
    name->setText(user_->profile ? std::optional(user_->profile->fullName()) : std::nullopt);
  }
  const auto current = PVUserHandler::shared()->getCurrentUser();
  // Compared by id and not by pointer, since the handler may hold another object for the same
  // account. The result is as of this call: a later switch shows only when setUser runs again.
  const bool isCurrent = current && current->kuid == user_->kuid;
  if (const auto tick = buttonTick.lock())
    tick->setImage(ui::Image::named(isCurrent ? "select_icon" : "deselect_icon"));
  renderDetails(*user_);
}

void PVAuthHomeAccountCell::renderPhoto(const PVUser& user) {
  const auto photo = imageUser.lock();
  if (!photo) return;
  // The photo comes from the handler's stored account with this id, not from the object passed in.
  const auto stored = PVUserHandler::shared()->getUser(user.kuid);
  if (!stored || !stored->photoData || stored->photoData->empty()) {
    // A reused card must not keep the photo of the account it showed before.
    return photo->setImage(ui::Image::named("avatar"));
  }
  // Decoded after the rest of the card; by then the card may show another account.
  platform::DispatchQueue::main()->async(
      [weak = std::weak_ptr(sharedAs<PVAuthHomeAccountCell>()), kuid = user.kuid, data = *stored->photoData] {
        const auto card = weak.lock();
        // If the card showed account A when this was queued and shows B now, the ids differ and
        // A's photo is dropped.
        if (!card || !card->user_ || card->user_->kuid != kuid) return;
        // Bytes that cannot be decoded give no image, and the placeholder is shown instead.
        const auto image = ui::Image::fromData(data);
        if (const auto view = card->imageUser.lock())
          view->setImage(image ? image : ui::Image::named("avatar"));
      });
}

void PVAuthHomeAccountCell::setTinted(const std::weak_ptr<ui::ImageView>& weak,
                                      const std::shared_ptr<const ui::Image>& image, const ui::Color& tint) {
  const auto view = weak.lock();
  if (!view) return;
  // A template image gives only its shape; the colour comes from the tint. A null image clears the
  // view.
  view->setImage(image ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : nullptr);
  view->setTintColor(tint);
}

ui::Color PVAuthHomeAccountCell::pinkTint() {
  return ui::Color::named("PVPink").value_or(ui::Color::systemPurple());
}

void PVAuthHomeAccountCell::makeCurrentAccount(ui::Control&) {
  // Changes nothing on the card itself. The tick moves when the delegate has switched accounts and
  // the table gives the card its account again.
  askDelegate([](MultiAccountsDelegate& drawer, const auto& user) { drawer.changeCurrentAccount(user); });
}

}  // namespace keyvant
