/*
 * Works out which tabs a results pager shows, in what order, and how wide they are. The key
 * lookups first turn the current user's id into a number and give nothing when that fails;
 * inUserOrder arranges the tables by such a list. For widths, titles are measured with
 * minimumWidth and the results go to widths, whose stretch callback can be built on
 * stretchedCellWidth. No state is kept between calls.
 */
#include "search_ui/SearchResultsTabLayout/PagerTabs.h"

#include <algorithm>
#include <numeric>

#include "platform/ui/Label.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"

namespace searchkit {

std::optional<std::int64_t> PagerTabs::currentUserNumber() {
  return KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

std::optional<std::vector<std::string>> PagerTabs::orderedServiceKeys() {
  const auto user = currentUserNumber();
  if (!user) return std::nullopt;
  return UserPrefManager::getOrderedServiceListForUser(*user);
}

std::optional<std::vector<std::string>> PagerTabs::userServiceKeys() {
  const auto user = currentUserNumber();
  if (!user) return std::nullopt;
  return UserPrefManager::getUserServiceList(*user);
}

std::vector<std::shared_ptr<TableViewController>> PagerTabs::inUserOrder(
    const std::vector<std::shared_ptr<TableViewController>>& tables,
    const std::optional<std::vector<std::string>>& keys) {
  if (!keys) return tables;
  std::vector<std::shared_ptr<TableViewController>> ordered;
  // The keys drive the outer loop, so their order decides the result; a table without a service
  // name matches no key.
  for (const auto& key : *keys) {
    for (const auto& table : tables) {
      if (table->itemInfo.serviceName == key) ordered.push_back(table);
    }
  }
  return ordered;
}

double PagerTabs::minimumWidth(const std::string& title, const platform::ui::Font& font, double sideMargin) {
  platform::ui::Label label;
  label.setTranslatesAutoresizingMaskIntoConstraints(false);
  label.setFont(font);
  label.setText(title);
  return label.intrinsicContentSize().width + sideMargin * 2;
}

std::vector<double> PagerTabs::widths(const std::vector<double>& minimumWidths, const Metrics& metrics,
                                      const std::function<double(double suggested)>& stretch) {
  // No tabs: no width to share among them.
  if (minimumWidths.empty()) return {};
  const auto count = static_cast<double>(minimumWidths.size());
  const double sum = std::accumulate(minimumWidths.begin(), minimumWidths.end(), 0.0);
  const double spacing = (count - 1) * metrics.lineSpacing;
  // Tabs of 50, 60 and 200 with two gaps of 10 need 330, so in a 320-wide view they keep their own
  // widths.
  if (sum + spacing > metrics.viewWidth) return minimumWidths;
  const double common = stretch((metrics.viewWidth - spacing) / count);
  std::vector<double> widths;
  for (const double minimum : minimumWidths) widths.push_back(std::max(minimum, common));
  return widths;
}

double PagerTabs::stretchedCellWidth(const std::vector<double>& minimumWidths, double suggested,
                                     int previousNumberOfLargeCells, const Metrics& metrics) {
  int largeCells = 0;
  double largeWidths = 0;
  for (const double width : minimumWidths) {
    if (width > suggested) {
      ++largeCells;
      largeWidths += width;
    }
  }
  const int count = static_cast<int>(minimumWidths.size());
  // Another round needs more wide tabs than the last one found and at least one narrow tab left,
  // so the recursion ends and the division below is not by zero.
  if (largeCells <= previousNumberOfLargeCells || largeCells >= count) return suggested;
  // For minimums of 50, 60 and 150 in a 320-wide view, with gaps of 10 and no insets, the
  // suggestion is 100 and one tab exceeds it. The rest is 150, so the next round suggests 75,
  // finds no further wide tab and stops.
  const double rest = metrics.viewWidth - metrics.insetLeft - metrics.insetRight - largeWidths -
                      (count - 1) * metrics.lineSpacing;
  return stretchedCellWidth(minimumWidths, rest / (count - largeCells), largeCells, metrics);
}

}  // namespace searchkit
