/*
 * Lays out a card row with a label above its value, then styles it and adds the long press. The
 * nib closure creates the views and hands them to the cell's weak members, which awakeFromNib()
 * reads, so the closure has to fill them first. Colours are applied in a block sent to the main
 * queue, while the gesture is attached directly. makeValueAsLink() drops three kinds of row before
 * the base class makes a link.
 */
#include "search_ui/Callouts/CardViewCell.h"

#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Callouts/CallOutResult.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kCardRowWidth = 375;
constexpr double kCardRowHeight = 64;
constexpr double kCardPadding = 12;
constexpr double kCardLineHeight = 22;

}  // namespace

void CardViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<CardViewCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kCardRowWidth, kCardRowHeight));
    const auto content = cell->contentView();
    content->setFrame(cell->bounds());
    auto leading = std::make_shared<ui::View>(ui::Rect(0, 0, kCardPadding, kCardRowHeight));
    auto trailing =
        std::make_shared<ui::View>(ui::Rect(kCardRowWidth - kCardPadding, 0, kCardPadding, kCardRowHeight));
    // The text starts at 2 * 12 = 24 and is 375 - 2 * 24 = 327 wide, which leaves 24 on the right
    // as well: the padding strip and a gap of the same width.
    const double textX = 2 * kCardPadding;
    const double textWidth = kCardRowWidth - 2 * textX;
    auto label = KSLabel::make<KSLargeSubtitleLabel>(ui::Rect(textX, 8, textWidth, kCardLineHeight));
    // The value's top is 8 + 22 + 4 = 34, so it ends at 56 and leaves 8 below it in the row of 64,
    // the same as above the label.
    auto value =
        KSLabel::make<KSTitleLabel>(ui::Rect(textX, 8 + kCardLineHeight + 4, textWidth, kCardLineHeight));
    for (const std::shared_ptr<ui::View>& view :
         {leading, trailing, std::shared_ptr<ui::View>(label), std::shared_ptr<ui::View>(value)}) {
      content->addSubview(view);
    }
    // These members are weak; the views live on because the content view already holds them as
    // subviews.
    cell->leadingpaddingView = leading;
    cell->trailingPaddingView = trailing;
    cell->dataLabel = label;
    cell->dataValue = value;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void CardViewCell::awakeFromNib() {
  // The person card's row set-up is not this card's.
  TableViewCell::awakeFromNib();
  // Ties the content view to the cell's edges, so that it follows the row's real width and height
  // and not the 375 by 64 it was made with.
  addConstraintwithFormate(*this, "V:|[v0]|", {contentView()});
  addConstraintwithFormate(*this, "H:|[v0]|", {contentView()});
  const auto value = dataValue.lock();
  if (value && KeloSearchKit::sharedInstance()->isTextCopyEnabled()) value->enableTextCopy();
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  for (const auto& padding : {leadingpaddingView.lock(), trailingPaddingView.lock()}) {
    if (padding) padding->setHidden(false);
  }
  // The block looks the views up again through a weak cell, so a row released before it runs is
  // left alone and is not kept alive by the queue.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<CardViewCell>())] {
    const auto self = weak.lock();
    if (!self) return;
    const auto theme = ThemeService::sharedInstance().theme();
    if (const auto label = self->dataLabel.lock()) label->setTextColor(theme->subTitleColor());
    if (const auto shown = self->dataValue.lock()) shown->setTextColor(theme->titleColor());
    for (const auto& padding : {self->leadingpaddingView.lock(), self->trailingPaddingView.lock()}) {
      if (padding)
        padding->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
    }
  });
  // Comes after the colours are queued, so a row without a value view still gets its label and
  // strips coloured.
  if (!value) return;
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  press->setMinimumPressDuration(kLongPressDuration);
  press->addTarget(sharedAs<KeyValueTableViewCell>(), &KeyValueTableViewCell::handleLongPressGesture);
  value->addGestureRecognizer(press);
}

void CardViewCell::makeValueAsLink(LinkAction selector) {
  if (const auto& row = keyValue()) {
    for (const auto field :
         {CallOutFields::supportEmail, CallOutFields::triboGroup, CallOutFields::jabbroChannel}) {
      // Rows are recognised by their label text, compared with the field's description. Without a
      // key and value the check is skipped and the base class decides.
      if (row->dataLabel == CallOutFields(field).description()) return;
    }
  }
  KeyValueTableViewCell::makeValueAsLink(selector);
}

}  // namespace searchkit
