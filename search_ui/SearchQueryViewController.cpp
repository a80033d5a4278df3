#include "search_ui/SearchQueryViewController.h"

#include <algorithm>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"

namespace searchkit {
namespace {

constexpr double kBarMargin = 16;
constexpr double kBarTop = 100;
constexpr double kBarHeight = 44;

}  // namespace

void SearchQueryViewController::viewDidLoad() {
  KSQueryBaseController::viewDidLoad();
  // Under the navigation bar, across the screen.
  const auto width = view()->bounds().width();
  searchBar_ = std::make_shared<platform::ui::TextField>(
      platform::ui::Rect(kBarMargin, kBarTop, std::max(width - 2 * kBarMargin, 0.0), kBarHeight));
  searchBar_->setAutoresizingMask(platform::ui::AutoresizingMask::flexibleWidth);
  searchBar_->setAccessibilityIdentifier(kSearchBarIdentifier);
  searchBar_->setPlaceholder(I18NUtil::SuggestionVC::SearchBoxHintForAllService());
  searchBar_->setDelegate(sharedAs<SearchQueryViewController>());
  view()->addSubview(searchBar_);

  auto back = platform::ui::BarButtonItem::withTitle("Back");
  back->setAccessibilityIdentifier(kBackButtonIdentifier);
  back->setTarget(sharedAs<SearchQueryViewController>(), &SearchQueryViewController::backButtonPressed);
  // Its own back tells the host; the bar's would only pop.
  navigationItem().setHidesBackButton(true);
  navigationItem().setLeftBarButtonItem(std::move(back));
}

void SearchQueryViewController::viewDidAppear(bool animated) {
  KSQueryBaseController::viewDidAppear(animated);
  if (isBecomeFirstResponse) searchBar_->becomeFirstResponder();
}

bool SearchQueryViewController::shouldReturn(platform::ui::TextField& field) {
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = field.text();
  KeloSearchKit::sharedInstance()->presentResultVC(true);
  return true;
}

void SearchQueryViewController::backButtonPressed() {
  if (const auto navigation = navigationController()) navigation->popViewController(true);
  if (const auto delegate = KeloSearchKit::sharedInstance()->oriSearchDelegate()) {
    delegate->oriSearchKitBackButtonPressed();
  }
}

}  // namespace searchkit
