#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewHeaderFooterView.h"
#include "search_ui/DataStore/SortByType.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace searchkit {

class FilterModule;
class MultiPortalDelegate;
class Portal;

// The header of a service tab whose service has portals or a sort choice: the portal kind, ">"
// and the chosen portal, the first filter's choice and the sort button. Its menus hand the
// choice to the table.
class SinglePortalHeaderView : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "SinglePortalHeaderView";

  SinglePortalHeaderView();
  static void registerNib();

  std::optional<int> section;
  std::weak_ptr<MultiPortalDelegate> delegate;

  const std::shared_ptr<Portal>& portalData() const { return portalData_; }
  // Shows the portal kind, ">" and the portal, both tappable again.
  void setPortalData(std::shared_ptr<Portal> portal);
  const std::shared_ptr<FilterModule>& filterModule() const { return filterModule_; }
  void setFilterModule(std::shared_ptr<FilterModule> module);
  const std::optional<std::string>& serviceName() const { return serviceName_; }
  // The sort button shows only for a service with a stored sort choice.
  void setServiceName(std::optional<std::string> service);
  // The kit's fonts on the buttons.
  void changeFont();

  // The menus' choices.
  void choosePortal(const std::shared_ptr<Portal>& portal);
  void chooseAllPortals();
  void chooseFilter(const std::string& selectedFilterName);
  void chooseSort(SortByType type);

  std::shared_ptr<platform::ui::Label> separatorLabel;
  std::shared_ptr<platform::ui::Button> allPortalButton;
  std::shared_ptr<platform::ui::Button> selectedPortalButton;
  std::shared_ptr<platform::ui::Button> filterButton;
  std::shared_ptr<platform::ui::Button> sortByButton;

 private:
  std::shared_ptr<Portal> portalData_;
  std::shared_ptr<FilterModule> filterModule_;
  std::optional<std::string> serviceName_;
};

}  // namespace searchkit
