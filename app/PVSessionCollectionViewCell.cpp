/*
 * Lays out one session card in code and fills it from a session. The constructor builds the views
 * once, and setSession then rewrites their contents whenever the card gets another session. A tap
 * on the button runs logout, which passes the stored session to the delegate and ends nothing
 * itself.
 */
#include "app/PVSessionCollectionViewCell.h"

#include "app/PVSession.h"
#include "app/PVSessionDelegate.h"
#include "app/StringExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kCardIconSize = 40;

}  // namespace

PVSessionCollectionViewCell::PVSessionCollectionViewCell() : ui::CollectionViewCell(kReuseIdentifier) {
  const auto content = contentView();
  content->setFrame({0, 0, kCardWidth, kCardHeight});
  const double textX = 2 * kCardMargin + kCardIconSize;
  // With the header's sizes the text starts at 2 * 12 + 40 = 64 and is 300 - 64 - 12 = 224 wide.
  const double textWidth = kCardWidth - textX - kCardMargin;
  auto icon = std::make_shared<ui::ImageView>(ui::Image::named("web_login"));
  icon->setFrame({kCardMargin, kCardMargin, kCardIconSize, kCardIconSize});
  auto title = std::make_shared<ui::Label>(ui::Rect{textX, kCardMargin, textWidth, kCardLineHeight});
  auto type = std::make_shared<ui::Label>(ui::Rect{textX, kCardMargin + kCardLineHeight, textWidth, kCardLineHeight});
  auto time = std::make_shared<ui::Label>(ui::Rect{textX, kCardMargin + 2 * kCardLineHeight, textWidth, kCardLineHeight});
  auto logoutButton =
      std::make_shared<ui::Button>(ui::Rect{textX, kCardMargin + 3 * kCardLineHeight, textWidth, kCardLineHeight});
  logoutButton->setTitle(Localized::string("Sessions_logout"));
  // The card owns the button, so it outlives every tap.
  logoutButton->addAction([this](ui::Control&) { logout(); }, ui::ControlEvent::touchUpInside);
  // The element type is spelled out because the pointers differ in type, and a bare braced list of
  // them would not compile.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{icon, title, type, time, logoutButton}) {
    content->addSubview(view);
  }
  labelSessionTitle = title;
  labelSessionType = type;
  labelSessionTime = time;
  imageSessionIcon = icon;
  buttonLogout = logoutButton;
}

// The fallback stands in for a missing title; one that is present but empty stays empty.
std::string PVSessionCollectionViewCell::titleOf(const PVSession& session) {
  return session.title.value_or(Localized::string("Sessions_Web"));
}

std::shared_ptr<const ui::Image> PVSessionCollectionViewCell::iconFor(const std::string& title) {
  const auto spaced = StringExtension::removingSpaces(UnicodeText::lowercased(title));
  // Every "kelo" in one pass, as a replacement of all occurrences does.
  std::string name;
  // Removed text is not scanned again: "kekelolo" loses its middle and leaves "kelo". Near the end
  // compare takes the shorter rest, which cannot match.
  for (std::size_t at = 0; at < spaced.size();) {
    if (spaced.compare(at, 4, "kelo") == 0) {
      at += 4;
    } else {
      name += spaced[at++];
    }
  }
  if (auto icon = ui::Image::named(name)) return icon;
  return ui::Image::named("web_login");
}

// Returns before storing when there is no session, so the old one and its texts stay together.
void PVSessionCollectionViewCell::setSession(std::shared_ptr<PVSession> session) {
  if (!session) return;
  session_ = std::move(session);
  auto title = titleOf(*session_);
  // The icon is looked up before the current mark is added, or the mark would become part of the
  // image name.
  if (const auto icon = imageSessionIcon.lock()) icon->setImage(iconFor(title));
  if (session_->isCurrentSession) title += " (" + Localized::string("Sessions_current") + ")";
  if (const auto label = labelSessionTitle.lock()) label->setText(title);
  if (const auto label = labelSessionType.lock()) label->setText(session_->subTitle.value_or(""));
  if (const auto label = labelSessionTime.lock()) label->setText(session_->timeElapsed.value_or(""));
  // Set both ways, so a card that showed the current session gets its button back for another one.
  if (const auto button = buttonLogout.lock()) button->setHidden(session_->isCurrentSession);
}

void PVSessionCollectionViewCell::logout() {
  if (const auto delegate = sessionDelegate.lock()) delegate->didTapDeleteSession(session_, contentView());
}

}  // namespace keyvant
