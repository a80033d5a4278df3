/*
 * Shows the current user's installed apps as a grid of icons in a drawer. The list arrayApps_
 * feeds the grid: setArrayApps replaces it and reloads, the data source methods count and index
 * it, and a drop reorders it in step with the grid's cells. loadView makes the grid before
 * viewDidLoad fills the list from PVUserHandler. A tap passes through setupIntents before the
 * app's address is opened.
 */
#include "app/PVAppSearchViewController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/LauncherSchemes.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAppCollectionViewCell.h"
#include "platform/foundation/UserActivity.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/SystemVersion.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Drawer = PVAppSearchViewController;

constexpr int kDrawerPredictionSystem = 12;

}  // namespace

void Drawer::setArrayApps(std::vector<std::shared_ptr<PVApps>> apps) {
  arrayApps_ = std::move(apps);
  // Before loadView has run there is no grid to lock; the list is then only stored, and the grid
  // reads it later through the data source.
  if (const auto grid = collectionApps.lock()) grid->reloadData();
}

void Drawer::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  auto done = std::make_shared<ui::Button>(ui::Rect{{width - 80, 8}, {72, 32}});
  done->setTitle("Done");
  auto search = std::make_shared<ui::View>(ui::Rect{{8, 8}, {width - 96, 32}});
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  layout->itemSize = {80, 84};
  // The grid takes what is left below the 48 point row of the search bar and button: a root 800
  // high gives it y 48 and height 752.
  auto grid = std::make_shared<ui::CollectionView>(ui::Rect{{0, 48}, {width, root->bounds().height() - 48}}, layout);
  grid->registerCell(PVAppCollectionViewCell::kReuseIdentifier, [] { return PVAppCollectionViewCell::make(); });
  const auto self = sharedAs<Drawer>();
  grid->setDataSource(self);
  grid->setDelegate(self);
  root->addSubview(search);
  root->addSubview(done);
  root->addSubview(grid);
  registerOutlet("collectionApps", grid);
  buttonDone = done;
  searchBar = search;
  collectionApps = grid;
}

void Drawer::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const auto user = PVUserHandler::shared()->getCurrentUser();
  // The list is a copy, so a later reorder leaves the user's own installedApps alone, though both
  // share the app objects. Without a current user the grid is empty.
  setArrayApps(user ? user->installedApps : std::vector<std::shared_ptr<PVApps>>{});
  if (const auto grid = collectionApps.lock()) {
    grid->setDragInteractionEnabled(true);
    const auto self = sharedAs<Drawer>();
    grid->setDragDelegate(self);
    grid->setDropDelegate(self);
  }
}

void Drawer::setupIntents(const std::string& /*appName*/) {
  auto activity = std::make_shared<platform::UserActivity>(kShortcutActivityType);
  activity->title = "Say Hi";
  activity->userInfo = {{"speech", platform::PropertyValue(std::string("hi"))}};
  activity->isEligibleForSearch = true;
  // Earlier systems leave here, before the activity is attached to the view or made current, so
  // nothing is offered on them.
  if (!ui::SystemVersion::isAtLeast(kDrawerPredictionSystem)) return;
  activity->isEligibleForPrediction = true;
  // One fixed identifier for each call, so repeated taps offer the same shortcut again instead of
  // a new one per app.
  activity->persistentIdentifier = kShortcutActivityType;
  view()->setUserActivity(activity);
  activity->becomeCurrent();
}

int Drawer::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(arrayApps_.size()); }

std::shared_ptr<ui::CollectionViewCell> Drawer::cellForItem(ui::CollectionView& collectionView,
                                                            const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<PVAppCollectionViewCell>(
      collectionView.dequeueReusableCell(PVAppCollectionViewCell::kReuseIdentifier, indexPath));
  // A cell of another class casts to null and is returned as null, unfilled. `at` throws for an
  // index outside the list instead of reading past it.
  if (cell) cell->setApp(arrayApps_.at(static_cast<std::size_t>(indexPath.item())));
  return cell;
}

void Drawer::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
  const auto& app = arrayApps_.at(static_cast<std::size_t>(indexPath.item()));
  // The shortcut is offered first, while this app is still in front; opening the address can hand
  // the screen to another app. An app without an opening address still gets this far.
  setupIntents(app->displayName());
  if (const auto url = LauncherSchemes::openingURL(*app)) ui::Application::shared().open(*url, nlohmann::json::object());
}

std::vector<ui::DrawerPosition> Drawer::supportedDrawerPositions() {
  return {ui::DrawerPosition::partiallyRevealed, ui::DrawerPosition::open, ui::DrawerPosition::collapsed};
}

double Drawer::collapsedDrawerHeight(double /*bottomSafeArea*/) { return kCollapsedHeight; }

std::vector<std::shared_ptr<ui::DragItem>> Drawer::itemsForBeginning(ui::CollectionView&, const ui::DragSession&,
                                                                     const ui::IndexPath& indexPath) {
  // The name is turned into bytes now and captured by value, so a receiver may load it later, even
  // after the list has changed.
  const auto name = platform::dataFromString(arrayApps_.at(static_cast<std::size_t>(indexPath.item()))->displayName());
  auto provider = std::make_shared<ui::ItemProvider>();
  provider->registerDataRepresentation(ui::kPlainTextTypeIdentifier, ui::ItemProviderVisibility::all,
                                       [name](ui::ItemProvider::LoadCompletion completion) { completion(name); });
  ui::ImpactFeedbackGenerator haptic(ui::ImpactFeedbackStyle::light);
  haptic.prepare();
  haptic.impactOccurred();
  return {std::make_shared<ui::DragItem>(ui::DragItem{provider})};
}

ui::DropProposal Drawer::dropSessionDidUpdate(ui::CollectionView&, const ui::DragSession& session,
                                              const std::optional<ui::IndexPath>&) {
  // Only a drag begun in this app proposes a move. performDropWith returns at once for the other
  // proposal, so text dragged in from elsewhere leaves the list as it is.
  return {session.startedInThisApp ? ui::DropOperation::move : ui::DropOperation::copy,
          ui::DropIntent::insertAtDestinationIndexPath};
}

void Drawer::performDropWith(ui::CollectionView& collectionView, ui::DropCoordinator& coordinator) {
  if (coordinator.proposal().operation != ui::DropOperation::move) return;
  // A drop that names no place goes to the front of the grid.
  const auto destination = coordinator.destinationIndexPath().value_or(ui::IndexPath::forItem(0, 0));
  for (const auto& item : coordinator.items()) {
    // An item without a source path did not come from this grid; it ends the whole drop, including
    // the items after it.
    if (!item.sourceIndexPath) return;
    const auto source = *item.sourceIndexPath;
    // `erase` below does no range check of its own, so a stale path has to be stopped here.
    if (source.item() < 0 || source.item() >= static_cast<int>(arrayApps_.size())) return;
    // A drop after the last icon names the place one past the end of the shortened list.
    ui::IndexPath placed = destination;
    // List and grid change in one batch, so that the grid's count agrees with numberOfItems
    // afterwards. The deleted path counts in the old order, the inserted one in the new. The
    // closure captures by reference and has to finish before this call returns, as `placed` is
    // read next.
    collectionView.performBatchUpdates([&] {
      const auto moved = arrayApps_.at(static_cast<std::size_t>(source.item()));
      arrayApps_.erase(arrayApps_.begin() + source.item());
      // Clamped against the list after the erase. From A B C D, moving item 0 to 2 leaves B C D
      // and gives B C A D; moving it to 4 is clamped to 3 and gives B C D A.
      const int at = std::clamp(destination.item(), 0, static_cast<int>(arrayApps_.size()));
      arrayApps_.insert(arrayApps_.begin() + at, moved);
      placed = ui::IndexPath::forItem(at, destination.section);
      collectionView.deleteItems({source});
      collectionView.insertItems({placed});
    });
    // Comes after the batch, which sets `placed` to the position the icon really took.
    coordinator.drop(item.dragItem, placed);
  }
}

}  // namespace keyvant
