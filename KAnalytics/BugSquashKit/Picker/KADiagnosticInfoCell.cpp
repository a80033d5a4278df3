/*
 * Lays out a diagnostics row as two fixed labels, 288 wide, one directly under the other: the
 * header spans 4 to 24, the subheader starts at 24.
 */
#include "KAnalytics/BugSquashKit/Picker/KADiagnosticInfoCell.h"

#include "platform/ui/Label.h"

namespace kanalytics {

KADiagnosticInfoCell::KADiagnosticInfoCell()
    : headerLabel_(std::make_shared<platform::ui::Label>(platform::ui::Rect{{16, 4}, {288, 20}})),
      subHeaderLabel_(std::make_shared<platform::ui::Label>(platform::ui::Rect{{16, 24}, {288, 20}})) {
  subHeaderLabel_->setNumberOfLines(0);
  contentView()->addSubview(headerLabel_);
  contentView()->addSubview(subHeaderLabel_);
}

}  // namespace kanalytics
