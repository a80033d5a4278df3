#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "tests/search_ui/ResultRowFixture.h"

namespace searchkittest {

// A results tab whose row taps are only recorded, with whether a screen was still presented over
// it then.
class RecordingTable : public searchkit::TableViewController {
 public:
  using TableViewController::TableViewController;
  void didSelectRow(platform::ui::TableView& /*tableView*/,
                    const platform::ui::IndexPath& indexPath) override {
    taps.push_back({indexPath, presentedViewController() != nullptr});
  }
  struct Tap {
    platform::ui::IndexPath indexPath;
    bool overPresented = false;
    bool operator==(const Tap&) const = default;
  };
  std::vector<Tap> taps;
};

// Results tabs of user 1001 over rows of the search server's seeded reply, stored without a
// server, in a navigation shown in the key window of a phone; the system sounds played start empty.
class QuickActionRowsFixture : public ResultRowFixture {
 protected:
  QuickActionRowsFixture();
  ~QuickActionRowsFixture() override;

  // The service's first `rows` records, stored as `portal`'s only page.
  static void store(const std::string& service, std::size_t rows, platform::ui::IndexPath portal = {0, 0});
  // The user's service order, "all" first.
  static void order(const std::vector<std::string>& services);
  // The service's tab, on screen and laid out tall enough to show every row.
  std::shared_ptr<RecordingTable> tab(const std::string& service);
  // A person's long press in the middle of `rect` of the table: it begins, moves a point and ends.
  static bool pressAt(searchkit::TableViewController& table, platform::ui::Rect rect);
  static bool press(searchkit::TableViewController& table, platform::ui::IndexPath row);

  std::shared_ptr<platform::ui::NavigationController> navigation =
      std::make_shared<platform::ui::NavigationController>();
  std::shared_ptr<platform::ui::Window> window;
};

}  // namespace searchkittest
