#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// The Salix record callout's header: the module's icon and the record's copyable title.
class SalixCalloutHeaderCell : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "SalixCalloutHeaderCell";

  using TableViewHeaderFooterView::TableViewHeaderFooterView;

  // Adds the header's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;

  std::weak_ptr<platform::ui::ImageView> salixModuleImageView;
  std::weak_ptr<KSHeaderLabel> salixTitle;
  std::weak_ptr<platform::ui::View> separatorLine;
};

}  // namespace searchkit
