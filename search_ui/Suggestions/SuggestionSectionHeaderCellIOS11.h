#pragma once

#include <memory>

#include "platform/ui/TableViewHeaderFooterView.h"

namespace searchkit {

class KSTitleLabel;

// The title over a suggestion section, in the host's medium-bold face 1.5 points larger.
class SuggestionSectionHeaderCellIOS11 : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kReuseIdentifier = "SuggestionSectionHeaderCellIOS11";
  static constexpr double kTitleGrowth = 1.5;

  SuggestionSectionHeaderCellIOS11();

  std::shared_ptr<KSTitleLabel> titleLabel;

  void awakeFromNib() override;
};

}  // namespace searchkit
