#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// The last row of a long results list: the end-of-results line, with no separator of its own.
class EndOfResultsTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "EndOfResultsTableViewCell";

  EndOfResultsTableViewCell();

  void awakeFromNib() override;

  std::shared_ptr<KSSubtitleLabel> endOfResultLabel = std::make_shared<KSSubtitleLabel>();
};

}  // namespace searchkit
