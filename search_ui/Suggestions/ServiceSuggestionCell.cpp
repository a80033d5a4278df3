/*
 * Shows the ordered services as a horizontal strip of chips inside one table row and handles the
 * choice of a chip. The cell is both data source and delegate of its collection view, and fills
 * the chips from UserPrefOrder. The choice itself lives in SearchResultsViewModel's static index
 * and name, which the chips read when they draw themselves. A tap therefore updates those two
 * first, then reloads the strip, and after that tells the query bar and the host. awakeFromNib
 * must run once the cell is held by a shared pointer, since it hands out pointers to itself.
 */
#include "search_ui/Suggestions/ServiceSuggestionCell.h"

#include "platform/ui/CollectionViewFlowLayout.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SuggestionActionListener.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/Suggestions/ServiceSuggestionCollectionViewCell.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Chip = ServiceSuggestionCollectionViewCell;

constexpr double kStripInset = 8;

}  // namespace

ServiceSuggestionCell::ServiceSuggestionCell()
    : TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier),
      collectionView(std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 375, SearchQueryViewController::kServicesRowHeight),
                                                          std::make_shared<ui::CollectionViewFlowLayout>())) {
  contentView()->addSubview(collectionView);
}

// Connects the collection view here and not in the constructor, where no shared pointer to the
// cell exists yet.
void ServiceSuggestionCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  const auto self = sharedAs<ServiceSuggestionCell>();
  collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
  collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
  const auto background = ThemeService::sharedInstance().theme()->viewBackGroundColor();
  collectionView->setBackgroundColor(background);
  contentView()->setBackgroundColor(background);
  auto& layout = *collectionView->collectionViewLayout();
  layout.sectionInset = ui::EdgeInsets{0, kStripInset, 0, kStripInset};
  layout.scrollDirection = ui::ScrollDirection::horizontal;
  // Every chip is one size, whatever the layout asks of the delegate.
  layout.itemSize = kItemSize;
  collectionView->registerCell(Chip::kReuseIdentifier, [] {
    auto chip = std::make_shared<Chip>();
    // A chip built in code gets no nib loading, so its set-up is called by hand.
    chip->awakeFromNib();
    return chip;
  });
  // Comes last, when the data source, layout and chip factory it depends on are in place.
  showSelectedService();
}

void ServiceSuggestionCell::showSelectedService() {
  // With 5 services the indexes 0 to 4 pass and 5 returns early; the size is cast to a signed type
  // so that a negative index compares correctly.
  const auto index = SearchResultsViewModel::selectedServiceIndex;
  // An index outside the order list has no chip to show.
  if (index < 0 || index >= static_cast<std::int64_t>(UserPrefOrder::entries().size())) return;
  const auto path = ui::IndexPath::forItem(static_cast<int>(index), 0);
  collectionView->scrollToItem(path);
  collectionView->selectItem(path);
}

void ServiceSuggestionCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // The selection or the service order may have changed while the row was out of use, so the chips
  // are filled again.
  collectionView->reloadData();
}

int ServiceSuggestionCell::numberOfItems(ui::CollectionView&, int) {
  return static_cast<int>(UserPrefOrder::entries().size());
}

std::shared_ptr<ui::CollectionViewCell> ServiceSuggestionCell::cellForItem(ui::CollectionView& view,
                                                                           const ui::IndexPath& indexPath) {
  const auto chip = std::dynamic_pointer_cast<Chip>(view.dequeueReusableCell(Chip::kReuseIdentifier, indexPath));
  if (!chip) return std::make_shared<ui::CollectionViewCell>();
  const auto entries = UserPrefOrder::entries();
  const auto item = static_cast<std::size_t>(indexPath.row);
  // A row past the end, possible if the order list has shrunk since the count was taken, gives an
  // empty chip instead of reading outside the list.
  const auto entry = item < entries.size() ? entries[item] : IndicatorInfo{};
  chip->label->setText(entry.title.value_or(""));
  chip->serviceName = entry.serviceName.value_or("");
  // Must follow the serviceName assignment, because configureCell picks the icon and the selected
  // look from that name.
  chip->configureCell();
  return chip;
}

void ServiceSuggestionCell::didSelectItem(ui::CollectionView& view, const ui::IndexPath& indexPath) {
  const auto chip = std::dynamic_pointer_cast<Chip>(view.cellForItem(indexPath));
  // After the collection's own selection handling.
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<ServiceSuggestionCell>()), indexPath,
                          serviceName = chip ? chip->serviceName : std::string()] {
    if (const auto self = weak.lock()) self->serviceChosen(indexPath, serviceName);
  });
}

void ServiceSuggestionCell::serviceChosen(const ui::IndexPath& indexPath, std::string serviceName) {
  // Index and name describe one choice and change together: the strip scrolls by index, while
  // chips compare names. Both must be set before the reload, or the chips would be drawn for the
  // old service.
  SearchResultsViewModel::selectedServiceIndex = indexPath.row;
  SearchResultsViewModel::selectedServiceName = std::move(serviceName);
  collectionView->reloadData();
  // Selects after the reload, so that the selection is made on the refilled strip.
  collectionView->selectItem(indexPath);
  // The query bar is refreshed by running its set-up again, and just when the row sits in the
  // query screen.
  if (const auto screen = std::dynamic_pointer_cast<SearchQueryViewController>(getParentViewController(*this))) {
    screen->searchbar()->awakeFromNib();
  }
  if (const auto listener = hostListener(&SearchKitEventListeners::getSuggestionActionListener)) {
    listener->onServiceSelectFromSuggestion();
  }
}

}  // namespace searchkit
