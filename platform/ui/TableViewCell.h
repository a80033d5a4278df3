#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Cell.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/TableViewCellEditingStyle.h"

namespace platform::ui {

class Button;
class ImageView;
class Label;
class TableView;

enum class TableViewCellStyle { standard, value1, value2, subtitle };
enum class TableViewCellAccessoryType {
  none,
  disclosureIndicator,
  detailDisclosureButton,
  checkmark,
  detailButton
};
enum class TableViewCellSelectionStyle { none, blue, gray, standard };

// A table row: a text label, a detail label (all styles but the standard one) and an image view
// in the content view, each made on first use, and an accessory.
class TableViewCell : public Cell {
 public:
  explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::standard,
                         std::string reuseIdentifier = "");

  TableViewCellStyle style() const { return style_; }
  std::shared_ptr<Label> textLabel();
  // None for the standard style.
  std::shared_ptr<Label> detailTextLabel();
  std::shared_ptr<ImageView> imageView();

  TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(TableViewCellAccessoryType type) { accessoryType_ = type; }
  const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<View> view);
  // Where the separator under the cell starts and ends.
  const EdgeInsets& separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }
  TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }
  // Drawn behind the content; none at first.
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view) { backgroundView_ = std::move(view); }
  // Drawn behind the content while the row is selected; none at first.
  const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<View> view) { selectedBackgroundView_ = std::move(view); }

  // Edit mode, as the table shows the row: the editing control (none: no control), the reorder
  // control, and whether the content moved aside for the control.
  bool isEditing() const { return editing_; }
  TableViewCellEditingStyle editingStyle() const { return editingStyle_; }
  bool showsReorderControl() const { return showsReorderControl_; }
  bool isIndentedForEditing() const { return indented_; }
  // The control at the row's left in edit mode, "-" or "+", identified "editing-control"; none
  // while the row shows no control.
  std::shared_ptr<Button> editingControl() const;
  // The button a tap of the delete control shows at the row's right; none while it is not shown.
  std::shared_ptr<Button> deleteConfirmationButton() const;

  void layoutSubviews() override;

 private:
  TableViewCellStyle style_;
  std::shared_ptr<Label> textLabel_;
  std::shared_ptr<Label> detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::none;
  std::shared_ptr<View> accessoryView_;
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<View> selectedBackgroundView_;
  TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::standard;
  EdgeInsets separatorInset_;

  friend class TableView;
  // What the table shows of edit mode on this row; `onControl` and `onConfirm` run when a person
  // taps the editing control or the delete confirmation.
  struct Editing {
    bool editing = false;
    TableViewCellEditingStyle style = TableViewCellEditingStyle::none;
    bool reorder = false;
    bool indent = false;
  };
  void showEditing(const Editing& editing, std::function<void()> onControl);
  void showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm);
  void hideDeleteConfirmation();

  bool editing_ = false;
  TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::none;
  bool showsReorderControl_ = false;
  bool indented_ = false;
  std::shared_ptr<Button> editingControl_;
  std::shared_ptr<Button> deleteConfirmation_;
};

}  // namespace platform::ui
