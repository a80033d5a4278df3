#pragma once

#include <memory>
#include <string>

#include "platform/ui/Cell.h"
#include "platform/ui/EdgeInsets.h"

namespace platform::ui {

class ImageView;
class Label;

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
};

}  // namespace platform::ui
