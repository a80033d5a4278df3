/*
 * Fills two key lists from the signed-in user's stored preferences, draws tiles from them and lets
 * a press drag the tiles about. The gesture handler only steers the grid's interactive movement;
 * moveItem then carries a move over to the lists. Section 0 stands for the selected services and
 * any other section for the removed ones, which end in a marker when loaded. Both lists live in
 * memory, and leaving the screen raises a flag shared with the results screen.
 */
#include "search_ui/Settings/ServiceReorderViewController.h"

#include <algorithm>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Settings/ServiceReorderCollectionViewCell.h"
#include "search_ui/Settings/SettingsUser.h"
#include "search_ui/UserPrefManager.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kGridTileSize = 110;
constexpr double kGridTopInset = 20;

}  // namespace

void ServiceReorderViewController::viewDidLoad() {
  KSCollectionViewController::viewDidLoad();
  setTitle(I18NUtil::SettingsVC::ServiceReorderingTitle());
  // Without a signed-in user both lookups are skipped: the selected list becomes just "all" and
  // the removed list just the marker.
  const auto kuid = settingsUserKuid();
  const auto ordered = kuid ? UserPrefManager::getOrderedServiceListForUser(*kuid) : std::nullopt;
  if (ordered) {
    selectedServices_ = *ordered;
    // Runs for a stored order only. The fallback below consists of "all" alone, and stripping it
    // there would leave the grid empty.
    removeAllServiceFromSelectedServices();
  } else {
    selectedServices_ = {searchclient::KSClientServiceNameConstants::All};
  }
  auto removed = kuid ? UserPrefManager::getRemovedServiceListForUser(*kuid) : std::nullopt;
  nonSelectedServices_.clear();
  for (const auto& service : removed.value_or(std::vector<std::string>{})) {
    // A stored key equal to the marker is dropped as well, so the one appended after the loop is
    // the only one and starts out last. Stored keys A, an empty string and B give A, B, marker.
    if (!service.empty() && service != EmptyCell) nonSelectedServices_.push_back(service);
  }
  nonSelectedServices_.push_back(EmptyCell);

  const auto grid = collectionView();
  grid->registerNib(ServiceReorderCollectionViewCell::nib(), kCellIdentifier);
  grid->collectionViewLayout()->sectionInset = {kGridTopInset, 0, 0, 0};
  longPressGesture_ = std::make_shared<ui::LongPressGestureRecognizer>();
  // With no minimum duration the press begins at touch-down, so a drag needs no hold first.
  longPressGesture_->setMinimumPressDuration(0);
  longPressGesture_->addTarget(sharedAs<ServiceReorderViewController>(),
                               &ServiceReorderViewController::handleLongGesture);
  grid->addGestureRecognizer(longPressGesture_);
}

void ServiceReorderViewController::viewWillDisappear(bool animated) {
  KSCollectionViewController::viewWillDisappear(animated);
  const auto navigation = navigationController();
  if (const auto back = navigation ? navigation->navigationBar()->backItem() : nullptr) back->setTitle("");
  // Set on every departure, whether or not a tile was moved.
  SearchResultsViewModel::isViewControllersAltered = true;
}

void ServiceReorderViewController::removeAllServiceFromSelectedServices() {
  std::erase(selectedServices_, std::string(searchclient::KSClientServiceNameConstants::All));
}

// Searches on each call, because a move can shift the marker: with A, B, marker it is item 2 of
// section 1. If the marker is not in the list, item 0 is returned.
ui::IndexPath ServiceReorderViewController::getEmptyCellIndexpath() {
  const auto marker = std::find(nonSelectedServices_.begin(), nonSelectedServices_.end(), EmptyCell);
  const int item =
      marker == nonSelectedServices_.end() ? 0 : static_cast<int>(marker - nonSelectedServices_.begin());
  return ui::IndexPath::forItem(item, 1);
}

void ServiceReorderViewController::handleLongGesture(ui::GestureRecognizer& gesture) {
  const auto grid = collectionView();
  switch (gesture.state()) {
    case ui::GestureRecognizerState::began: {
      const auto touched = grid->indexPathForItem(gesture.locationInView(*grid));
      // A press between tiles or on the marker starts no movement and leaves the earlier source
      // path in place.
      if (!touched || *touched == getEmptyCellIndexpath()) return;
      sourceIndexPath_ = touched;
      grid->beginInteractiveMovementForItem(*touched);
      return;
    }
    case ui::GestureRecognizerState::changed: {
      // While the finger is over no tile the target stays where it last was.
      if (!grid->indexPathForItem(gesture.locationInView(*grid))) return;
      const auto view = gesture.view();
      grid->updateInteractiveMovementTargetPosition(gesture.locationInView(view ? *view : *grid));
      return;
    }
    case ui::GestureRecognizerState::ended:
      grid->endInteractiveMovement();
      return;
    default:
      // Covers a cancelled or failed press, so that no tile is left hanging in mid-move.
      grid->cancelInteractiveMovement();
      return;
  }
}

void ServiceReorderViewController::didPressBack(ui::BarButtonItem&) {
  popHostScreenStack();
}

std::vector<std::string>* ServiceReorderViewController::servicesOfSection(int section) {
  return section == 0 ? &selectedServices_ : &nonSelectedServices_;
}

int ServiceReorderViewController::numberOfItems(ui::CollectionView&, int section) {
  return static_cast<int>(servicesOfSection(section)->size());
}

std::shared_ptr<ui::CollectionViewCell> ServiceReorderViewController::cellForItem(
    ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<ServiceReorderCollectionViewCell>(
      collectionView.dequeueReusableCell(kCellIdentifier, indexPath));
  const auto& services = *servicesOfSection(indexPath.section);
  // An index outside the list returns the dequeued cell unfilled instead of reading past the end.
  if (!cell || indexPath.item() < 0 || indexPath.item() >= static_cast<int>(services.size())) return cell;
  const auto& key = services[static_cast<std::size_t>(indexPath.item())];
  cell->setServiceName(key);
  cell->setDisplayName(SearchKitUtil::getServiceDisplayName(key));
  cell->setBackgroundColor(ui::Color::clear());
  return cell;
}

// Keeps the lists in step with a move in the grid, within one section or across two. Since the key
// is taken out first, the destination counts in the shortened list: moving item 0 of A, B, C to
// item 2 leaves B, C and then inserts at 2, giving B, C, A.
void ServiceReorderViewController::moveItem(ui::CollectionView&, const ui::IndexPath& source,
                                            const ui::IndexPath& destination) {
  auto& from = *servicesOfSection(source.section);
  auto& to = *servicesOfSection(destination.section);
  if (source.item() < 0 || source.item() >= static_cast<int>(from.size())) return;
  // Has to be a copy, as the erase below would invalidate a reference into the list.
  const auto key = from[static_cast<std::size_t>(source.item())];
  from.erase(from.begin() + source.item());
  // The clamp runs after the erase, so its upper bound is the current size, which appends.
  to.insert(to.begin() + std::clamp(destination.item(), 0, static_cast<int>(to.size())), key);
}

std::optional<ui::Size> ServiceReorderViewController::sizeForItem(ui::CollectionView&, const ui::IndexPath&) {
  return ui::Size{kGridTileSize, kGridTileSize};
}

}  // namespace searchkit
