#pragma once

#include <memory>
#include <string>

#include "platform/ui/Cell.h"
#include "platform/ui/Label.h"

namespace platform::ui {

// A section header or footer that its table reuses as it reuses cells: registered under an
// identifier (from a nib or in code), dequeued by the delegate, and back in the queue once the
// table lays its sections out again.
class TableViewHeaderFooterView : public Cell {
 public:
  explicit TableViewHeaderFooterView(std::string reuseIdentifier = "") : Cell(std::move(reuseIdentifier)) {}

  // Behind the content view, filling the view; none at first.
  const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<View> view);

  // The title's label in the content view, made on first use; the table shows a section's title
  // in one.
  const std::shared_ptr<Label>& textLabel();
  bool hasTextLabel() const { return textLabel_ != nullptr; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<View> backgroundView_;
  std::shared_ptr<Label> textLabel_;
};

}  // namespace platform::ui
