#pragma once

#include <memory>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationBarDelegate.h"
#include "platform/ui/Point.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"

namespace searchkit {

// A navigation bar of a fixed fitting height that lays its items out about its vertical centre
// and shows no item of its own. It answers for itself only while no navigation controller
// manages it, since a managed bar must keep its controller as delegate.
class KSNavigationBar : public platform::ui::NavigationBar, public platform::ui::NavigationBarDelegate {
 public:
  // A bar made in code: green, its own delegate when stand-alone, 100 points tall at `frame`'s
  // origin and width.
  static std::shared_ptr<KSNavigationBar> make(platform::ui::Rect frame);

  // The same set-up for a bar from an archive.
  void awakeFromNib() override;

  platform::ui::Size sizeThatFits(platform::ui::Size size) const override;
  // Moves the bar to `navigationItemsOffset` and centres every direct subview on the bar's centre
  // line.
  void layoutSubviews() override;
  std::shared_ptr<platform::ui::NavigationItem> topItem() const override { return nullptr; }

  // Hooks for a subclass's own bar items; this bar draws none.
  void setupNavigationBar() {}
  void configureBackButton() {}
  void configureMoreOptionButton() {}
  void backButtonPressed() {}
  void moreOptionButtonPressed() {}

  double height = 60;
  platform::ui::Point navigationItemsOffset{0, 0};
  std::shared_ptr<ResultVCSearchBar> searchBar = std::make_shared<ResultVCSearchBar>();

 private:
  void setUp();
};

}  // namespace searchkit
