#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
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

// A service tab's breadcrumb: the all-portals title (or the filter's name), ">" and the shown
// portal (or the filter's choice), whose chooser and the sort button's hand the choice to the
// table. The table reuses it without a reset: every field keeps its last value.
class SinglePortalHeaderView : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* kNibName = "SinglePortalHeaderView";

  SinglePortalHeaderView();
  static void registerNib();

  void awakeFromNib() override;

  std::shared_ptr<platform::ui::Button> allPortalButton;
  std::shared_ptr<platform::ui::Label> separatorLabel;
  std::shared_ptr<platform::ui::Button> selectedPortalButton;
  std::shared_ptr<platform::ui::View> separatorLineView;
  std::shared_ptr<platform::ui::Button> sortByButton;

  const std::shared_ptr<FilterModule>& filterModule() const { return filterModule_; }
  // Filter mode: the module's name and choice; none changes nothing on screen.
  void setFilterModule(std::shared_ptr<FilterModule> module);
  std::weak_ptr<MultiPortalDelegate> delegate;
  const std::shared_ptr<Portal>& portalData() const { return portalData_; }
  // Portal mode: the all-portals title and the portal, both taking touches; none changes nothing
  // on screen.
  void setPortalData(std::shared_ptr<Portal> portal);
  // Set by the table, not read here.
  std::optional<int> section;
  std::optional<std::string> serviceName;

  // The kit's medium-bold font a point above the theme's title, on the next main-queue turn.
  virtual void changeFont();
  // While a portal shows: back to all portals.
  virtual void allPortalTapped();
  // The portal chooser while a portal shows, else the drop-down filter's chooser.
  virtual void currentPortalTapped();
  virtual void sortByTapped();
  // The portal chooser's title: the filter's name, else the service's portal kind.
  std::string portalChooserTitle() const;

 private:
  // One row of a chooser; a marked row is tinted and checked.
  struct Entry {
    std::string title;
    bool marked = false;
    platform::ui::Color colour;
    std::function<void(MultiPortalDelegate&)> choose;
  };
  std::vector<Entry> portalEntries() const;
  std::vector<Entry> filterEntries() const;
  // The sheet anchored to `anchor`, presented by the root screen of the header's window.
  void presentChooser(const std::string& title, const std::vector<Entry>& entries,
                      const std::shared_ptr<platform::ui::View>& anchor, bool tintedSheet);
  void queueFontChange();

  std::shared_ptr<FilterModule> filterModule_;
  std::shared_ptr<Portal> portalData_;
};

}  // namespace searchkit
