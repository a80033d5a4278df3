/*
 * Lays out a table row and switches its edit mode controls on and off. Labels and the image view
 * are made when first asked for, so layout places only those that exist. showEditing records the
 * edit state, shows or hides the editing control and asks for layout; layoutSubviews then turns
 * that state into frames. The two buttons sit on the cell itself, beside the content view, and are
 * hidden rather than destroyed.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace platform::ui {
namespace {

constexpr double kMargin = 16;
constexpr double kImageSize = 30;
constexpr double kAccessoryWidth = 30;
// Room for the editing control at the left and the delete confirmation at the right.
constexpr double kEditingControlWidth = 38;
constexpr double kConfirmationWidth = 82;
constexpr const char* kEditingControlIdentifier = "editing-control";

// Callers see a hidden button as no button at all, since the cell keeps its buttons for reuse.
std::shared_ptr<Button> shownOnly(const std::shared_ptr<Button>& button) {
  return button && !button->isHidden() ? button : nullptr;
}

// The button in `slot`, made on first use, showing `title` and running `action` when tapped.
void showButton(std::shared_ptr<Button>& slot, View& parent, const std::string& title,
                std::function<void()> action) {
  if (!slot) slot = std::make_shared<Button>();
  slot->setTitle(title);
  // The button outlives each showing, so the earlier action must go first or one tap would run
  // both the old and the new.
  slot->removeActions(ControlEvent::touchUpInside);
  slot->addAction([action = std::move(action)](Control&) { action(); }, ControlEvent::touchUpInside);
  slot->setHidden(false);
  if (slot->superview().get() != &parent) parent.addSubview(slot);
  parent.setNeedsLayout();
}

}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : Cell(std::move(reuseIdentifier)), style_(style) {}

std::shared_ptr<Label> TableViewCell::textLabel() {
  if (!textLabel_) textLabel_ = std::make_shared<Label>();
  keepIn(textLabel_, *contentView());
  return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
  if (style_ == TableViewCellStyle::standard) return nullptr;
  if (!detailTextLabel_) detailTextLabel_ = std::make_shared<Label>();
  keepIn(detailTextLabel_, *contentView());
  return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
  if (!imageView_) imageView_ = std::make_shared<ImageView>();
  keepIn(imageView_, *contentView());
  return imageView_;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
  // The old view leaves before the slot is overwritten, while the cell still has a pointer to
  // remove it by. Null just clears the accessory.
  if (accessoryView_) accessoryView_->removeFromSuperview();
  accessoryView_ = std::move(view);
  if (accessoryView_) addSubview(accessoryView_);
}

std::shared_ptr<Button> TableViewCell::editingControl() const { return shownOnly(editingControl_); }

std::shared_ptr<Button> TableViewCell::deleteConfirmationButton() const {
  return shownOnly(deleteConfirmation_);
}

void TableViewCell::showEditing(const Editing& editing, std::function<void()> onControl) {
  editing_ = editing.editing;
  // Outside edit mode the style falls back to none whatever the caller passed, and the lines below
  // rely on that to drop the indent and hide the control.
  editingStyle_ = editing.editing ? editing.style : TableViewCellEditingStyle::none;
  showsReorderControl_ = editing.editing && editing.reorder;
  indented_ = editingStyle_ != TableViewCellEditingStyle::none && editing.indent;
  // An open confirmation belongs to the previous edit state, so it closes here.
  hideDeleteConfirmation();
  contentView();  // beneath the controls
  if (editingStyle_ == TableViewCellEditingStyle::none) {
    if (editingControl_) editingControl_->setHidden(true);
  } else {
    showButton(editingControl_, *this, editingStyle_ == TableViewCellEditingStyle::insert ? "+" : "-",
               std::move(onControl));
    editingControl_->setAccessibilityIdentifier(kEditingControlIdentifier);
  }
  setNeedsLayout();
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm) {
  contentView();
  showButton(deleteConfirmation_, *this, title, std::move(onConfirm));
}

void TableViewCell::hideDeleteConfirmation() {
  if (deleteConfirmation_) deleteConfirmation_->setHidden(true);
}

void TableViewCell::layoutSubviews() {
  Cell::layoutSubviews();
  const Rect area = bounds();
  // Runs after the base layout so that this frame is the one that stays. A 320 wide cell gives the
  // content x 38 and width 282.
  if (indented_) {
    contentView()->setFrame(
        {kEditingControlWidth, 0, std::max(0.0, area.width() - kEditingControlWidth), area.height()});
  }
  if (editingControl_) editingControl_->setFrame({0, 0, kEditingControlWidth, area.height()});
  if (deleteConfirmation_) {
    deleteConfirmation_->setFrame(
        {std::max(0.0, area.width() - kConfirmationWidth), 0, kConfirmationWidth, area.height()});
  }
  double left = kMargin;
  if (imageView_) {
    imageView_->setFrame({left, (area.height() - kImageSize) / 2, kImageSize, kImageSize});
    left += kImageSize + kMargin;
  }
  const bool hasAccessory = accessoryView_ || accessoryType_ != TableViewCellAccessoryType::none;
  // The accessory type alone reserves room, even with no accessory view. At width 320 with an
  // image and an accessory, left is 16 + 30 + 16 = 62, right is 320 - 16 - 30 = 274 and width is
  // 212.
  const double right = area.width() - kMargin - (hasAccessory ? kAccessoryWidth : 0);
  const double width = std::max(0.0, right - left);
  if (accessoryView_) accessoryView_->setFrame({right, 0, kAccessoryWidth, area.height()});
  const bool stacked = style_ == TableViewCellStyle::subtitle && detailTextLabel_;
  if (textLabel_) {
    textLabel_->setFrame(stacked ? Rect(left, 0, width, area.height() / 2)
                                 : Rect(left, 0, width, area.height()));
  }
  // When not stacked, the detail takes the right half of the span: with left 62 and width 212 it
  // starts at 168 and is 106 wide.
  if (detailTextLabel_) {
    detailTextLabel_->setFrame(stacked ? Rect(left, area.height() / 2, width, area.height() / 2)
                                       : Rect(left + width / 2, 0, width / 2, area.height()));
  }
}

}  // namespace platform::ui
