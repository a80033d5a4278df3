/*
 * Lays out one row of the sessions list in code and fills it from a session. The constructor
 * places the views once, and setSession rewrites their contents each time the row is used for a
 * session. The button's tap goes through logoutSession to the delegate, which does the actual
 * work.
 */
#include "app/PVSessionTableCell.h"

#include "app/PVSession.h"
#include "app/PVSessionCollectionViewCell.h"
#include "app/PVSessionDelegate.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kRowWidth = 390;
constexpr double kRowMargin = 12;
constexpr double kRowLineHeight = 22;
constexpr double kRowIconSize = 40;
constexpr double kRowButtonWidth = 80;

}  // namespace

PVSessionTableCell::PVSessionTableCell() : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {
  const auto content = contentView();
  const double textX = 2 * kRowMargin + kRowIconSize;
  // 390 - 64 - 24 - 80 = 222, so the text ends at 286 and leaves 12 before the button, which
  // starts at 298.
  const double textWidth = kRowWidth - textX - 2 * kRowMargin - kRowButtonWidth;
  auto icon = std::make_shared<ui::ImageView>(ui::Image::named("web_login"));
  icon->setFrame({kRowMargin, kRowMargin, kRowIconSize, kRowIconSize});
  // Half a margin at the top puts the three lines at 6, 28 and 50, ending at 72.
  auto title = std::make_shared<ui::Label>(ui::Rect{textX, kRowMargin / 2, textWidth, kRowLineHeight});
  auto type = std::make_shared<ui::Label>(ui::Rect{textX, kRowMargin / 2 + kRowLineHeight, textWidth, kRowLineHeight});
  auto time = std::make_shared<ui::Label>(ui::Rect{textX, kRowMargin / 2 + 2 * kRowLineHeight, textWidth, kRowLineHeight});
  auto logout = std::make_shared<ui::Button>(
      ui::Rect{kRowWidth - kRowMargin - kRowButtonWidth, kRowMargin, kRowButtonWidth, kRowLineHeight});
  logout->setTitle(Localized::string("Sessions_logout"));
  // The row owns the button, so it outlives every tap.
  logout->addAction([this](ui::Control&) { logoutSession(); }, ui::ControlEvent::touchUpInside);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{icon, title, type, time, logout}) {
    content->addSubview(view);
  }
  labelSessionTitle = title;
  labelSessionType = type;
  labelSessionTime = time;
  imageSessionIcon = icon;
  buttonLogout = logout;
}

void PVSessionTableCell::setSession(std::shared_ptr<PVSession> session) {
  // Unlike the card, a row stores a missing session too: the old texts stay, but logoutSession
  // then does nothing.
  session_ = std::move(session);
  if (!session_) return;
  const auto& record = *session_;
  // Takes the bare title; the marks added below would otherwise end up in the image name.
  if (const auto icon = imageSessionIcon.lock()) icon->setImage(PVSessionCollectionViewCell::iconFor(record.title.value_or("")));
  auto title = record.title.value_or("");
  // A session that is both current and primary gets both marks, in this order.
  if (record.isCurrentSession) title += " (" + Localized::string("Sessions_current") + ")";
  if (record.isPrimarySession) title += " (" + Localized::string("Sessions_primary") + ")";
  if (const auto label = labelSessionTitle.lock()) label->setText(title);
  if (const auto label = labelSessionType.lock()) label->setText(record.subTitle.value_or(""));
  // A session without a place but with an age of "5 min" reads "Unknown - 5 min"; without an age
  // the dash goes too.
  if (const auto label = labelSessionTime.lock())
    label->setText(record.location.value_or("Unknown") + (record.timeElapsed ? " - " + *record.timeElapsed : ""));
  // Set on each fill, so a recycled row does not keep the hidden button of its last session.
  if (const auto button = buttonLogout.lock()) button->setHidden(record.isCurrentSession || record.isPrimarySession);
}

void PVSessionTableCell::logoutSession() {
  const auto delegate = sessionDelegate.lock();
  if (delegate && session_) delegate->didTapDeleteSession(session_, contentView());
}

}  // namespace keyvant
