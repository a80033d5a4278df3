#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "tests/search_ui/KitStoreFixture.h"

namespace searchkit {
class SearchResultsViewController;
class ServiceResultViewModel;
class TableViewController;
}  // namespace searchkit

namespace searchkittest {

// Results tables of account 1001 inside a results screen, searching the local search server's
// corpus for "zephyr": tribo has 60 records, each of the three help-desk portals (two sets) 30,
// jabbro 5; the user's list is All, then documents, staffa, website (nothing found), then tribo,
// helpa, jabbro.
class ResultsTableFixture : public KitStoreFixture {
 protected:
  static constexpr const char* kTopic = "zephyr";
  using Parameters = std::map<std::string, std::string>;

  ResultsTableFixture();
  ~ResultsTableFixture() override;

  // A table for the service key, its view loaded inside the results screen.
  std::shared_ptr<searchkit::TableViewController> table(const std::string& service);
  // A new query, as the facade dispatches one.
  static void dispatch(const std::string& text, std::int64_t mentioned = -1);
  // Sends the tab's search and waits for its reply to be handled.
  void searchAndWait(const std::shared_ptr<searchkit::TableViewController>& table, bool refresh = false);
  // The stored section of the service's portal, if any.
  static std::shared_ptr<searchkit::ServiceResultViewModel> section(const std::string& service,
                                                                    platform::ui::IndexPath portal = {0, 0});
  static int rows(const std::string& service, platform::ui::IndexPath portal = {0, 0});
  // The parameters of every search the server received, in order.
  std::vector<Parameters> searches();
  // Waits for the table's searches and the queued work after them.
  void settle(const std::shared_ptr<searchkit::TableViewController>& table);

  std::shared_ptr<searchkit::SearchResultsViewController> screen;
};

}  // namespace searchkittest
