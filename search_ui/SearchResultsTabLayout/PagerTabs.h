#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
class Font;
}

namespace searchkit {

class TableViewController;

// Tab order and tab widths, as every results pager lays its strip out.
class PagerTabs {
 public:
  // What the stretching reads of the strip and the screen.
  struct Metrics {
    double viewWidth = 0;
    double lineSpacing = 0;
    double insetLeft = 0;
    double insetRight = 0;
  };

  // The current user's id as a number; none when it is not a decimal 64-bit integer.
  static std::optional<std::int64_t> currentUserNumber();
  // The current user's ordered service keys; none without a stored order or a numeric user id.
  static std::optional<std::vector<std::string>> orderedServiceKeys();
  // The services an "all" search asks for; none without a numeric user id.
  static std::optional<std::vector<std::string>> userServiceKeys();

  // The tables in the order of `keys`: as given without an order, none for an empty one; a table
  // whose service is not listed is left out, one listed twice comes twice.
  static std::vector<std::shared_ptr<TableViewController>> inUserOrder(
      const std::vector<std::shared_ptr<TableViewController>>& tables,
      const std::optional<std::vector<std::string>>& keys);

  // A title's narrowest tab: its text at the strip's font plus a margin either side.
  static double minimumWidth(const std::string& title, const platform::ui::Font& font, double sideMargin);
  // The tabs' own widths when they overflow the view; otherwise every tab narrower than the common
  // width `stretch` finds for the suggestion is widened to it.
  static std::vector<double> widths(const std::vector<double>& minimumWidths, const Metrics& metrics,
                                    const std::function<double(double suggested)>& stretch);
  // The common width of the narrow tabs once the wide ones keep theirs; the suggestion when no
  // more tabs turned wide, or when no narrow tab remains to share the rest.
  static double stretchedCellWidth(const std::vector<double>& minimumWidths, double suggested,
                                   int previousNumberOfLargeCells, const Metrics& metrics);
};

}  // namespace searchkit
