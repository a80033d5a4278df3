#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/SearchResults/KSMultiPortalTitleLabel.h"
#include "search_ui/SearchResultsTabLayout/MultiPortalDelegate.h"

namespace searchkit {

// The header of one portal's section while a service shows all its portals: the portal's name and
// a view-all button over a strip shadowed at its top edge. The name or the button switches the
// table to that portal alone. Main queue only.
class MultiPortalHeaderView : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "MultiPortalHeaderView";
  static constexpr double kShadowRadius = 3;

  explicit MultiPortalHeaderView(std::string reuseIdentifier = kNibName)
      : TableViewHeaderFooterView(std::move(reuseIdentifier)) {}

  // Adds the header's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::weak_ptr<platform::ui::View> separatorView;
  std::weak_ptr<platform::ui::Button> viewAllButton;
  // The results table; not owned, as the table keeps its headers.
  std::weak_ptr<MultiPortalDelegate> delegate;
  // The table section the header heads.
  std::optional<int> section;
  std::weak_ptr<KSMultiPortalTitleLabel> portalNameLabel;

  const std::shared_ptr<Portal>& portalData() const { return portalData_; }
  // Shows the portal's name; none leaves the name as it was.
  void setPortalData(std::shared_ptr<Portal> portal);

  void viewAllTapped(platform::ui::Control& sender);
  void showAllResults();
  // Always queued on the main queue, after the current layout pass.
  void setInnerShadow();

  void awakeFromNib() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  std::shared_ptr<Portal> portalData_;
};

}  // namespace searchkit
