#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {

// A reusable cell of a table or collection: content goes into its content view. A reused cell
// keeps whatever state it had; prepareForReuse is where it clears it.
class Cell : public View {
 public:
  explicit Cell(std::string reuseIdentifier = "");

  // Made on first use (after construction), filling the cell.
  std::shared_ptr<View> contentView();
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);

  // Called when the cell is taken from the reuse queue, before the data source fills it again.
  virtual void prepareForReuse() {}

  void layoutSubviews() override;

 protected:
  // Puts `view` into `parent` unless it is there already: subviews made in a constructor, before
  // the cell can hand out references to itself, join on the next use.
  static void keepIn(const std::shared_ptr<View>& view, View& parent);

 private:
  friend class CellRecycler;

  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

}  // namespace platform::ui
