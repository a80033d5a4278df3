/*
 * Shows a label with its value and makes the value tappable when the label is one of a known set.
 * `setKeyValue` stores the row, writes both texts, drops the link of the row before and asks
 * `linkFor` for the new one; a tap then calls the chosen method, which reads the value back from
 * the cell. Part of the styling goes through `performUIUpdatesOnMain` and may land after the cell
 * has been filled again, so `fills_` ties a link's styling to the fill that asked for it.
 */
#include "search_ui/Callouts/KeyValueTableViewCell.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/QuickActions/IntentActionHandler.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kRowWidth = 375;
constexpr double kRowHeight = 64;
constexpr double kInset = 16;
constexpr double kLineHeight = 22;

using Cell = KeyValueTableViewCell;

// The link a row's label asks for, the first match winning; none for a plain row.
std::optional<Cell::LinkAction> linkFor(const DataLabelAndValue& row) {
  using Staffa = I18NUtil::CalloutVC::Staffa;
  using Blastr = I18NUtil::CalloutVC::Blastr;
  const auto& label = row.dataLabel;
  // Built at each call, so the texts are those `I18NUtil` gives at that moment. A label has to
  // equal one of them in full to match.
  const std::pair<std::string, Cell::LinkAction> links[] = {
      {Staffa::MobileNo(), &Cell::makePhoneCall},
      {Staffa::EmailId(), &Cell::email},
      {Staffa::ReportingTo(), &Cell::openStaffaProfile},
      {Staffa::DepartmentEmail(), &Cell::email},
      {Blastr::Phone(), &Cell::makePhoneCall},
      {Blastr::Twitter_Handle(), &Cell::openLink},
      {Blastr::LinkedIn_handle(), &Cell::openLink},
      {Blastr::WebSite(), &Cell::openLink},
      {Blastr::FaceBook_Handle(), &Cell::openLink},
      {Blastr::Secondary_Email(), &Cell::email},
      {Blastr::Sender_Address(), &Cell::email},
      {Blastr::Reply_To(), &Cell::email},
      {CallOutFields(CallOutFields::supportEmail).description(), &Cell::email},
  };
  for (const auto& [text, action] : links) {
    if (label == text) return action;
  }
  if (label == CallOutFields(CallOutFields::triboGroup).description() ||
      label == CallOutFields(CallOutFields::jabbroChannel).description()) {
    // These two labels link only when the value parses as a URL; otherwise the row stays plain.
    if (platform::URL::make(row.dataValue)) return &Cell::openURLLink;
  }
  return std::nullopt;
}

// The value label's text, when it has one.
std::optional<std::string> shownValue(const std::weak_ptr<KSTitleLabel>& dataValue) {
  const auto value = dataValue.lock();
  // A label that is gone, has no text or has an empty one counts as no value, which makes the tap
  // handlers below do nothing.
  if (!value || !value->text() || value->text()->empty()) return std::nullopt;
  return value->text();
}

}  // namespace

void KeyValueTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<KeyValueTableViewCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kRowWidth, kRowHeight));
    auto content = std::make_shared<ui::View>(ui::Rect(0, 0, kRowWidth, kRowHeight));
    auto label =
        std::make_shared<KSLargeSubtitleLabel>(ui::Rect(kInset, 8, kRowWidth - 2 * kInset, kLineHeight));
    // The value's line starts at 8 + 22 + 4 = 34 and ends at 56, which leaves the same 8 under it
    // in the 64 high row as above the label. Both lines are 375 - 32 = 343 wide.
    auto value = std::make_shared<KSTitleLabel>(
        ui::Rect(kInset, 8 + kLineHeight + 4, kRowWidth - 2 * kInset, kLineHeight));
    content->addSubview(label);
    content->addSubview(value);
    cell->contentView()->addSubview(content);
    cell->contentVIew = content;
    cell->dataLabel = label;
    cell->dataValue = value;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void KeyValueTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // Holds the cell weakly, as it may be gone when the block runs. The title colour set here has to
  // land before the colour of a link, which `makeValueAsLink` sends through the same helper, or it
  // would paint over it.
  performUIUpdatesOnMain([weak = weakSelf()] {
    const auto self = weak.lock();
    if (!self) return;
    const auto theme = ThemeService::sharedInstance().theme();
    const auto label = self->dataLabel.lock();
    const auto value = self->dataValue.lock();
    if (value && KeloSearchKit::sharedInstance()->isTextCopyEnabled()) {
      value->enableTextCopy();
      // Remembered for `clearLink`, which would otherwise turn off the touches that copying needs.
      self->copyable_ = true;
    }
    if (label) {
      // Zero means no limit: long texts wrap over as many lines as they need.
      label->setNumberOfLines(0);
      label->setTextColor(theme->subTitleColor());
    }
    if (value) {
      value->setNumberOfLines(0);
      value->setTextColor(theme->titleColor());
    }
    self->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    if (const auto content = self->contentVIew.lock())
      content->setBackgroundColor(theme->viewBackGroundColor());
  });
}

void KeyValueTableViewCell::setKeyValue(std::optional<DataLabelAndValue> keyValue) {
  // Without a row the cell keeps its present texts and link, and the fill does not count.
  if (!keyValue) return;
  keyValue_ = std::move(keyValue);
  ++fills_;
  if (const auto label = dataLabel.lock()) label->setText(keyValue_->dataLabel);
  if (const auto value = dataValue.lock()) value->setText(keyValue_->dataValue);
  // Has to come before the new link is made: a cell reused from an email row for a plain one would
  // otherwise still open a mail on tap.
  clearLink();
  if (const auto link = linkFor(*keyValue_)) makeValueAsLink(*link);
}

void KeyValueTableViewCell::clearLink() {
  const auto value = dataValue.lock();
  if (!value) return;
  if (linkTap_) value->removeGestureRecognizer(linkTap_);
  linkTap_.reset();
  // Only a copyable value still takes touches: its long press shows the copy menu.
  value->setUserInteractionEnabled(copyable_);
  // A freshly made title label supplies the plain colour, undoing the link colour of an earlier
  // row.
  value->setTextColor(KSLabel::make<KSTitleLabel>()->textColor());
}

void KeyValueTableViewCell::makeValueAsLink(LinkAction selector) {
  const auto value = dataValue.lock();
  if (!value) return;
  performUIUpdatesOnMain([weak = weakSelf(), fill = fills_] {
    const auto self = weak.lock();
    // Say fill 1 is an email row and fill 2 a plain one: a block queued by fill 1 finds `fills_`
    // at 2 and leaves, so the plain value is neither coloured nor made tappable.
    if (!self || self->fills_ != fill) return;
    if (const auto shown = self->dataValue.lock()) {
      shown->setTextColor(ThemeService::sharedInstance().theme()->searchKitThemeColor());
      shown->setUserInteractionEnabled(true);
    }
  });
  // After `clearLink` there is no tap left to remove; this covers a call without it, so that one
  // tap never runs two actions.
  if (linkTap_) value->removeGestureRecognizer(linkTap_);
  linkTap_ = std::make_shared<ui::TapGestureRecognizer>();
  linkTap_->addTarget(sharedAs<KeyValueTableViewCell>(), selector);
  value->addGestureRecognizer(linkTap_);
}

void KeyValueTableViewCell::openURLLink() {
  if (!keyValue_) return;
  // Parses the stored row's value again, not the label's text; `linkFor` chooses this action only
  // for a value that parsed.
  if (const auto url = platform::URL::make(keyValue_->dataValue)) {
    ui::Application::shared().open(*url, nlohmann::json::object());
  }
}

void KeyValueTableViewCell::openStaffaProfile() {
  // `setKeyValue` does not set the id: it has to be given to the cell separately, and without it a
  // tap does nothing.
  if (peoplePKId) KeloAppsDeepLinkUtil::openStaffaProfile(*peoplePKId);
}

void KeyValueTableViewCell::makePhoneCall() {
  // The number is taken from the label as shown, not from `keyValue_`, so what is dialled is what
  // the user sees.
  if (const auto number = shownValue(dataValue)) IntentActionHandler::makePhoneCall(*number);
}

void KeyValueTableViewCell::openLink() {
  if (const auto address = shownValue(dataValue)) KeloAppsDeepLinkUtil::open(*address);
}

void KeyValueTableViewCell::email() {
  if (const auto address = shownValue(dataValue)) IntentActionHandler::sendNewMail(*address);
}

void KeyValueTableViewCell::handleLongPressGesture(ui::GestureRecognizer& recognizer) {
  const auto pressed = recognizer.view();
  if (!pressed) return;
  auto& menu = ui::MenuController::shared();
  // A view's frame is in its superview's coordinates, so the superview goes along as the view the
  // rectangle is measured in.
  menu.setTargetRect(pressed->frame(), pressed->superview());
  menu.setMenuVisible(true, true);
  pressed->becomeFirstResponder();
}

}  // namespace searchkit
