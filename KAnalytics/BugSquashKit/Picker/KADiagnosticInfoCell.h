/*
 * Declares a table row that owns its two labels and hands them out through getters; the cell sets
 * no text itself, so whoever configures the row must fill both each time.
 */
#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Label;
}

namespace kanalytics {

// A diagnostics row: its "key" above its "value".
class KADiagnosticInfoCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "KADiagnosticInfoCell";

  KADiagnosticInfoCell();
  const std::shared_ptr<platform::ui::Label>& headerLabel() const { return headerLabel_; }
  const std::shared_ptr<platform::ui::Label>& subHeaderLabel() const { return subHeaderLabel_; }

 private:
  std::shared_ptr<platform::ui::Label> headerLabel_;
  std::shared_ptr<platform::ui::Label> subHeaderLabel_;
};

}  // namespace kanalytics
