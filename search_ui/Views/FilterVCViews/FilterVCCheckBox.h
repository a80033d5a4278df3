#pragma once

#include <memory>

#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/Views/CheckBox.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class CheckBoxDelegate;
class CheckBoxFilterModule;

// A whole on/off section: the option's name and its box; a tap anywhere toggles the box.
class FilterVCCheckBox : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kReuseIdentifier = "FilterVCCheckBox";

  FilterVCCheckBox();

  void awakeFromNib() override;

  // Held weakly: the screen owns the table that owns this header.
  std::weak_ptr<CheckBoxDelegate> delegate;
  int section = 0;
  std::shared_ptr<KSTitleLabel> name;
  std::shared_ptr<CheckBox> checkBox;

  const std::shared_ptr<CheckBoxFilterModule>& filterModule() const { return filterModule_; }
  void setFilterModule(std::shared_ptr<CheckBoxFilterModule> module);

  // Inverts the box, then tells the delegate; the module is the delegate's to change.
  void didCheckBoxtapped();

 private:
  std::shared_ptr<CheckBoxFilterModule> filterModule_;
};

}  // namespace searchkit
