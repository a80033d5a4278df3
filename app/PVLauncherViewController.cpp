/*
 * Fills a grid with the account's apps that the phone cannot open and passes those it can open to
 * the app drawer. showApps reads the lists kept with the current user; an empty one leads to
 * fetchApps, keepFetched sorts the reply and stores it with the account, and showFetched draws
 * from there. arrayApps backs the grid's callbacks, so a change to it must be followed by
 * reloadData. Dragging the grid slides the tab bar away or back, and a tap presents the app's
 * detail screen.
 */
#include "app/PVLauncherViewController.h"

#include "app/DismissAnimator.h"
#include "app/EdgeSwipeDismissal.h"
#include "app/ChangesUnderWay.h"
#include "app/LauncherSchemes.h"
#include "app/LoadFailureView.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAppDetailViewController.h"
#include "app/PVAppSearchViewController.h"
#include "app/PVContainerViewController.h"
#include "app/PVDeviceAPIHandler.h"
#include "app/PVLauncherCollectionViewCell.h"
#include "app/PVUIUtil.h"
#include "app/PercentDrivenInteractor.h"
#include "app/UIColorExtension.h"
#include "app/UIStoryboardExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/Console.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Launcher = PVLauncherViewController;

constexpr double kLauncherCellHeight = 240.0;
constexpr const char* kLauncherWideCell = "cell1";
constexpr const char* kLauncherHalfCell = "cell2";
constexpr double kLauncherFadeSeconds = 0.9;
constexpr double kLauncherFadeFrom = 0.6;
constexpr double kLauncherTabBarSeconds = 0.5;
constexpr double kLauncherFailureMargin = 20;
constexpr double kLauncherFailureTop = 60;

// Tiles come in threes: 0 is wide, 1 and 2 are halves that share a row, 3 is wide again. Size,
// colour, corner radius and cell identifier are chosen through this test, so they change together.
bool isWideTile(int index) { return index % 3 == 0; }

}  // namespace

Launcher::PVLauncherViewController() : interactor(std::make_shared<PercentDrivenInteractor>()) {}

void Launcher::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
  // With no inset or spacing two half tiles fill a row exactly: on a grid 390 wide, 195 + 195. A
  // gap would leave too little room for the second one.
  layout->sectionInset = {};
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  auto grid = std::make_shared<ui::CollectionView>(root->bounds(), layout);
  for (const auto* identifier : {kLauncherWideCell, kLauncherHalfCell}) {
    grid->registerCell(identifier, [identifier] { return PVLauncherCollectionViewCell::make(identifier); });
  }
  const auto self = sharedAs<Launcher>();
  grid->setDataSource(self);
  grid->setDelegate(self);
  root->addSubview(grid);
  registerOutlet("collectionApps", grid);
  collectionApps = grid;
  auto failure = LoadFailureView::make({kLauncherFailureMargin, kLauncherFailureTop,
                                        root->bounds().width() - 2 * kLauncherFailureMargin, LoadFailureView::kHeight});
  root->addSubview(failure);
  loadFailure_ = failure;
}

void Launcher::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->layoutIfNeeded();
  // Asks the server at load even when tiles are cached. If none are, viewDidAppear comes to
  // fetchApps too, and while this request still runs it waits for it instead of sending a second.
  fetchApps();
  setTitle(Localized::string("Launcher_title"));
  cellHeight = kLauncherCellHeight;
}

void Launcher::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  showApps();
}

void Launcher::showApps() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  // A user with no kept tiles goes to the server, and the grid stays as it is until the reply.
  // Without a current user nothing is fetched, and both the grid and the drawer are emptied.
  if (user && user->noninstalledApps.empty()) return fetchApps();
  arrayApps = user ? user->noninstalledApps : std::vector<std::shared_ptr<PVApps>>{};
  if (const auto grid = collectionApps.lock()) grid->reloadData();
  // The account may have changed since the drawer was filled.
  showInstalled(user ? user->installedApps : std::vector<std::shared_ptr<PVApps>>{});
}

void Launcher::fetchApps() {
  // The request does not keep the launcher alive. A reply that comes after the launcher is gone is
  // still stored, as keepFetched is static and needs no screen.
  const std::weak_ptr<Launcher> weakSelf = sharedAs<Launcher>();
  const auto key = ChangesUnderWay::launcherApps(ChangesUnderWay::currentKuid());
  auto& changes = PVUIUtil::shared()->changesUnderWay();
  auto change = changes.begin(key, view());
  if (!change) {
    // Asked before, from this visit or one left: this one waits for it, then shows what it kept.
    changes.coverWhileRunning(key, view(), [weakSelf] {
      if (const auto self = weakSelf.lock()) self->showApps();
    });
    return;
  }
  PVDeviceAPIHandler::shared()->getAppsForLauncher(
      *change, [weakSelf, change](std::optional<std::vector<std::shared_ptr<PVApps>>> apps,
                                  std::optional<platform::Error> error, const std::string& kuid) {
        if (error) {
          // Ended before the card goes up: the card's retry calls fetchApps, whose begin needs the
          // key free again.
          change->end();
          platform::Console::log(error->localizedDescription());
          // Tiles shown before stay; an empty grid would read as no apps at all.
          const auto self = PVUserHandler::isCurrentKUID(kuid) ? weakSelf.lock() : nullptr;
          const auto failure = self ? self->loadFailure_.lock() : nullptr;
          if (!failure || !self->arrayApps.empty()) return;
          return failure->show(Localized::string("Launcher_loadFailure"), UIViewControllerExtension::failureReason(*error), [weakSelf] {
            if (const auto self = weakSelf.lock()) self->fetchApps();
          });
        }
        // Stored before the change ends, because a visit waiting on it reads the kept lists
        // through showApps. The lists go to the account the request was made for, even if another
        // is current by now.
        const auto installed = keepFetched(kuid, apps.value_or(std::vector<std::shared_ptr<PVApps>>{}));
        change->end();
        const auto self = PVUserHandler::isCurrentKUID(kuid) ? weakSelf.lock() : nullptr;
        if (self) self->showFetched(installed);
      });
}

std::vector<std::shared_ptr<PVApps>> Launcher::keepFetched(const std::string& kuid,
                                                           const std::vector<std::shared_ptr<PVApps>>& apps) {
  std::vector<std::shared_ptr<PVApps>> installed;
  std::vector<std::shared_ptr<PVApps>> notInstalled;
  for (const auto& app : apps) {
    // Asked of the address the drawer opens: a bare scheme name opens nothing.
    const auto url = LauncherSchemes::openingURL(*app);
    // An app without an opening address lands in neither list.
    if (!url) continue;
    (ui::Application::shared().canOpenURL(*url) ? installed : notInstalled).push_back(app);
  }
  // Read now, so that another screen's change since the request is kept; an account that left
  // keeps nothing.
  if (const auto user = PVUserHandler::shared()->getUser(kuid)) {
    // The installed list is added to while the other is replaced. With A kept, and a reply of A
    // and B that open and C that does not, the account ends with A and B installed and C not
    // installed. The return value holds only what this reply found to open.
    auto stored = user->installedApps;
    for (const auto& app : installed) {
      const bool known = std::any_of(stored.begin(), stored.end(),
                                     [&](const auto& kept) { return LauncherSchemes::isSameApp(*kept, *app); });
      if (!known) stored.push_back(app);
    }
    user->installedApps = std::move(stored);
    user->noninstalledApps = notInstalled;
    user->save();
  }
  return installed;
}

void Launcher::showFetched(const std::vector<std::shared_ptr<PVApps>>& installed) {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  // Read directly and not through showApps: when the phone has every app this list is empty, and
  // showApps would answer that with another fetch, again and again.
  arrayApps = user ? user->noninstalledApps : std::vector<std::shared_ptr<PVApps>>{};
  if (const auto failure = loadFailure_.lock()) failure->setHidden(true);
  if (const auto grid = collectionApps.lock()) grid->reloadData();
  showInstalled(installed);
}

void Launcher::showInstalled(const std::vector<std::shared_ptr<PVApps>>& installed) {
  const auto container = std::dynamic_pointer_cast<PVContainerViewController>(parent());
  if (const auto drawer = container ? std::dynamic_pointer_cast<PVAppSearchViewController>(
                                          container->drawerContentViewController())
                                    : nullptr) {
    drawer->setArrayApps(installed);
  }
}

ui::Color Launcher::tileColor(int index) {
  if (isWideTile(index)) return UIColorExtension::fromHexString("E6F6FE");
  // Half tiles alternate by parity, which swaps the sides from row to row: tiles 1 and 2 are
  // E3FAEF and FFE8EC, tiles 4 and 5 are FFE8EC and E3FAEF.
  return UIColorExtension::fromHexString(index % 2 == 0 ? "FFE8EC" : "E3FAEF");
}

std::optional<ui::Size> Launcher::sizeForItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
  const double width = collectionView.bounds().width();
  return ui::Size{isWideTile(indexPath.item()) ? width : width / 2, cellHeight};
}

int Launcher::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(arrayApps.size()); }

std::shared_ptr<ui::CollectionViewCell> Launcher::cellForItem(ui::CollectionView& collectionView,
                                                              const ui::IndexPath& indexPath) {
  const int index = indexPath.item();
  const bool wide = isWideTile(index);
  auto cell = std::dynamic_pointer_cast<PVLauncherCollectionViewCell>(
      collectionView.dequeueReusableCell(wide ? kLauncherWideCell : kLauncherHalfCell, indexPath));
  if (!cell) return nullptr;
  if (const auto tile = cell->viewApp.lock()) {
    tile->setBackgroundColor(tileColor(index));
    tile->layer().cornerRadius = wide ? 10 : 20;
  }
  // The checked access throws for an index past the list, so the grid must have been reloaded
  // since arrayApps last changed.
  cell->setApp(arrayApps.at(static_cast<std::size_t>(index)));
  return cell;
}

void Launcher::willDisplay(ui::CollectionView&, ui::CollectionViewCell& cell, const ui::IndexPath&) {
  cell.setAlpha(kLauncherFadeFrom);
  ui::View::animate(kLauncherFadeSeconds, [&cell] { cell.setAlpha(1.0); });
}

void Launcher::didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
  if (!std::dynamic_pointer_cast<PVLauncherCollectionViewCell>(collectionView.cellForItem(indexPath))) return;
  const auto stack = UIStoryboardExtension::instantiate<ui::NavigationController>(kDetailScene, *this);
  const auto detail = stack && !stack->viewControllers().empty()
                          ? std::dynamic_pointer_cast<PVAppDetailViewController>(stack->viewControllers().front())
                          : nullptr;
  const auto shell = tabBarController();
  if (!detail || !shell) return;
  // Colour and app are set before the screen is presented. The colour comes from the same function
  // as the tile's, so the two match.
  detail->backColor = tileColor(indexPath.item());
  detail->app = arrayApps.at(static_cast<std::size_t>(indexPath.item()));
  shell->present(stack, true);
}

void Launcher::willBeginDragging(ui::ScrollView& scrollView) {
  // A negative translation is a finger moving up, which scrolls further down the list and hides
  // the bar; a drag the other way brings it back.
  changeTabBar(scrollView.panGestureRecognizer()->translationInView().y < 0, true);
}

void Launcher::changeTabBar(bool hidden, bool animated) {
  const auto shell = tabBarController();
  const auto bar = shell ? shell->tabBar() : nullptr;
  // A bar already in the wanted state is left alone: a second shift would move it by another whole
  // height.
  if (!bar || bar->isHidden() == hidden) return;
  const auto frame = bar->frame();
  // Made visible first, since a hidden bar would not be seen sliding; the completion sets the
  // final state. A bar 49 high at y 763 moves to 812 when hidden and back to 763 when shown.
  bar->setHidden(false);
  const double offset = hidden ? frame.height() : -frame.height();
  ui::View::animate(
      animated ? kLauncherTabBarSeconds : 0,
      [bar, frame, offset] { bar->setFrame(ui::Rect{{frame.origin.x, frame.origin.y + offset}, frame.size}); },
      [bar, hidden](bool) { bar->setHidden(hidden); });
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> Launcher::dismissalAnimationController(
    const std::shared_ptr<ui::ViewController>&) {
  return std::make_shared<DismissAnimator>();
}

std::shared_ptr<ui::PercentDrivenInteractiveTransition> Launcher::dismissalInteractionController(
    const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) {
  return EdgeSwipeDismissal::interactionWhileDragged(interactor);
}

}  // namespace keyvant
