#include "search_ui/SearchResultsTabLayout/TabBarViewController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfoProvider.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionViewCell.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kSeparatorHeight = 1;

}  // namespace

TabBarViewController::TabBarViewController() = default;

void TabBarViewController::viewDidLoad() {
  const auto root = view();
  const double width = root->bounds().width();
  // Where no scene placed them: the strip on top, its separator under it, the pages below.
  if (!tabBarView) {
    tabBarView = std::make_shared<TabBarCollectionView>(ui::Rect{0, 0, width, kTabBarHeight},
                                                        std::make_shared<ui::CollectionViewFlowLayout>());
  }
  if (!separatorLineBottom) {
    separatorLineBottom = std::make_shared<ui::View>(ui::Rect{0, kTabBarHeight, width, kSeparatorHeight});
  }
  if (!containerView) {
    const double top = kTabBarHeight + kSeparatorHeight;
    containerView = std::make_shared<ui::ScrollView>(
        ui::Rect{0, top, width, std::max(root->bounds().height() - top, 0.0)});
  }
  for (const auto& part : {std::static_pointer_cast<ui::View>(tabBarView), separatorLineBottom}) {
    if (!part->superview()) root->addSubview(part);
  }
  ChildViewController::viewDidLoad();
  reloadViewControllers();
  configureTabBar();
}

void TabBarViewController::configureTabBar() {
  const auto self = sharedAs<ui::ViewController>();
  if (!tabBarView->delegate()) {
    tabBarView->setDelegate(
        std::shared_ptr<ui::CollectionViewDelegate>(self, static_cast<ui::CollectionViewDelegate*>(this)));
  }
  if (!tabBarView->dataSource()) {
    tabBarView->setDataSource(std::shared_ptr<ui::CollectionViewDataSource>(
        self, static_cast<ui::CollectionViewDataSource*>(this)));
  }
  const auto& style = settings.style;
  auto& layout = *tabBarView->collectionViewLayout();
  layout.scrollDirection = ui::ScrollDirection::horizontal;
  layout.minimumInteritemSpacing = style.TabBarMinimumInteritemSpacing;
  layout.minimumLineSpacing = style.tabviewMinimumLineSpacing;
  layout.sectionInset.left = style.TabBarLeftContentInset;
  layout.sectionInset.right = style.TabBarRightContentInset;
  separatorLineBottom->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
  tabBarView->setScrollsToTop(false);
  tabBarView->setShowsHorizontalScrollIndicator(false);
  tabBarView->setBackgroundColor(style.tabviewBackGroundColor);
  tabBarView->selectedBar()->setBackgroundColor(style.selectedBarBackgroundColor);
  tabBarView->registerCell(TabBarCollectionViewCell::kReuseIdentifier, [] {
    auto cell = std::make_shared<TabBarCollectionViewCell>();
    cell->awakeFromNib();
    return cell;
  });
}

IndicatorInfo TabBarViewController::infoOfPage(int index) {
  if (index < 0 || index >= static_cast<int>(viewControllers.size())) return {};
  const auto provider =
      std::dynamic_pointer_cast<IndicatorInfoProvider>(viewControllers[static_cast<std::size_t>(index)]);
  return provider ? provider->indicatorInfo(*this) : IndicatorInfo{};
}

std::vector<double> TabBarViewController::calculateWidths() {
  const auto& style = settings.style;
  const int count = static_cast<int>(viewControllers.size());
  // No pages: no tabs to share the width among.
  if (count == 0) return {};
  std::vector<double> minimumWidths;
  for (int index = 0; index < count; ++index) {
    ui::Label label;
    label.setFont(style.tabviewItemFont);
    label.setText(infoOfPage(index).title);
    minimumWidths.push_back(label.intrinsicContentSize().width + style.TabBarItemLeftRightMargin * 2);
  }
  const double sum = std::accumulate(minimumWidths.begin(), minimumWidths.end(), 0.0);
  const double spacing = (count - 1) * tabBarView->collectionViewLayout()->minimumLineSpacing;
  const double available = view()->frame().width();
  if (sum + spacing > available) return minimumWidths;
  const double general = calculateStretchedCellWidths(minimumWidths, (available - spacing) / count, 0);
  std::vector<double> widths;
  for (double minimum : minimumWidths) widths.push_back(std::max(minimum, general));
  return widths;
}

double TabBarViewController::calculateStretchedCellWidths(const std::vector<double>& minimumCellWidths,
                                                          double suggestedStretchedCellWidth,
                                                          int previousNumberOfLargeCells) {
  int largeCells = 0;
  double largeWidths = 0;
  for (double width : minimumCellWidths) {
    if (width > suggestedStretchedCellWidth) {
      ++largeCells;
      largeWidths += width;
    }
  }
  const int count = static_cast<int>(minimumCellWidths.size());
  // Every tab large leaves no narrow one to share the rest: the suggestion stands.
  if (largeCells <= previousNumberOfLargeCells || largeCells >= count) return suggestedStretchedCellWidth;
  const auto& layout = *tabBarView->collectionViewLayout();
  const double rest = view()->frame().width() - layout.sectionInset.left - layout.sectionInset.right -
                      largeWidths - (count - 1) * layout.minimumLineSpacing;
  return calculateStretchedCellWidths(minimumCellWidths, rest / (count - largeCells), largeCells);
}

void TabBarViewController::updateIndicator(ChildViewController&, int fromIndex, int toIndex) {
  if (!shouldUpdateTabBarView) return;
  tabBarView->moveTo(toIndex, false, toIndex < fromIndex ? SwipeDirection::right : SwipeDirection::left,
                     PagerScroll::yes);
}

void TabBarViewController::updateIndicator(ChildViewController&, int fromIndex, int toIndex,
                                           double progressPercentage, bool) {
  if (!shouldUpdateTabBarView) return;
  tabBarView->move(fromIndex, toIndex, progressPercentage, PagerScroll::yes);
}

int TabBarViewController::numberOfItems(ui::CollectionView&, int) {
  return static_cast<int>(viewControllers.size());
}

std::shared_ptr<ui::CollectionViewCell> TabBarViewController::cellForItem(ui::CollectionView& collectionView,
                                                                          const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TabBarCollectionViewCell>(
      collectionView.dequeueReusableCell(TabBarCollectionViewCell::kReuseIdentifier, indexPath));
  if (!cell) {
    std::fputs("UICollectionViewCell should be or extend from TabBarCollectionViewCell\n", stderr);
    std::abort();
  }
  collectionViewDidLoad = true;
  const auto info = infoOfPage(indexPath.item());
  const auto& style = settings.style;
  performUIUpdatesOnMain(
      [label = std::weak_ptr<ui::Label>(cell->label), colour = style.tabviewItemBackGroundColor] {
        if (const auto shown = label.lock()) shown->setBackgroundColor(colour);
      });
  cell->label->setText(info.title);
  cell->setAccessibilityLabel(info.accessibilityLabel);
  cell->label->setTextColor(style.tabviewItemTitleColor);
  cell->contentView()->setBackgroundColor(style.tabviewItemBackGroundColor);
  cell->setBackgroundColor(style.tabviewItemBackGroundColor);
  cell->setIsAccessibilityElement(true);
  cell->setAccessibilityLabel(cell->label->text());
  cell->setAccessibilityTraits(cell->accessibilityTraits() | ui::AccessibilityTraits::button |
                               ui::AccessibilityTraits::header);
  return cell;
}

std::optional<ui::Size> TabBarViewController::sizeForItem(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) {
  cachedCellWidths = calculateWidths();
  const auto& widths = *cachedCellWidths;
  const auto row = static_cast<std::size_t>(indexPath.item());
  if (row >= widths.size()) {
    std::fprintf(stderr, "cachedCellWidths for %d must not be nil\n", indexPath.item());
    std::abort();
  }
  return ui::Size{widths[row], collectionView.frame().height()};
}

void TabBarViewController::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
  const int item = indexPath.item();
  SearchResultsViewModel::selectedServiceIndex = item;
  SearchResultsViewModel::firstTimeSearch = false;
  if (item == currentIndex) return;
  tabBarView->moveTo(item, true, SwipeDirection::none, PagerScroll::yes);
  shouldUpdateTabBarView = true;
  moveToViewController(item, false);
}

void TabBarViewController::didEndScrollingAnimation(ui::ScrollView& scrollView) {
  ChildViewController::didEndScrollingAnimation(scrollView);
  if (&scrollView == containerView.get()) shouldUpdateTabBarView = true;
}

}  // namespace searchkit
