#pragma once

#include <memory>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class FilterModule;
class FilterSelectionDelegate;

// What the two list title headers share: the section's title, its chosen value with the arrow,
// and the tap on the value that opens or closes the section.
class FilterVCTitleHeader : public platform::ui::TableViewHeaderFooterView {
 public:
  explicit FilterVCTitleHeader(std::string reuseIdentifier, double height);

  void awakeFromNib() override;
  void prepareForReuse() override;

  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  std::shared_ptr<KSLargeSubtitleLabel> selectedFilterName;
  std::shared_ptr<platform::ui::ImageView> dropAndUpArrowImage;
  std::shared_ptr<KSTitleLabel> sectionTitle;
  std::shared_ptr<platform::ui::View> selectedFilterView;
  std::shared_ptr<platform::ui::View> separatorLine1;
  std::shared_ptr<platform::ui::View> separatorLine2;
  int section = 0;
  std::weak_ptr<FilterSelectionDelegate> delegate;

  const std::shared_ptr<FilterModule>& filterModule() const { return filterModule_; }
  // Draws the module's title, choice and arrow; none leaves the texts as they are.
  void setFilterModule(std::shared_ptr<FilterModule> module);

  // The tap on the chosen value: the delegate hears it while it is still there.
  void didTapHeader();

 protected:
  // The bar behind the title.
  virtual platform::ui::View& titleBar() = 0;

 private:
  std::shared_ptr<FilterModule> filterModule_;
};

}  // namespace searchkit
