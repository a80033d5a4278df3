#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Filters/DateFilterType.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class FilterModule;

// One option of an expanded list or date section; the chosen one is tinted and ticked.
class FilterVCListView : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FilterVCListView";

  FilterVCListView();

  void awakeFromNib() override;
  void prepareForReuse() override;

  std::shared_ptr<KSLargeSubtitleLabel> NameLabel;
  // Set by the screen before the module; without it the row keeps its text.
  std::optional<platform::ui::IndexPath> indexPath;
  std::shared_ptr<platform::ui::ImageView> SelectionImage;
  std::optional<DateFilterType> dateType;
  std::shared_ptr<const platform::ui::Image> tickIcon;

  const std::shared_ptr<FilterModule>& filterModule() const { return filterModule_; }
  void setFilterModule(std::shared_ptr<FilterModule> module);

 private:
  std::shared_ptr<FilterModule> filterModule_;
};

}  // namespace searchkit
