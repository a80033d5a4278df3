/*
 * Displays sessions that its opener supplies and reports sign-outs back through a callback. The
 * opener fills arrayAllSessions before the screen appears, because viewDidAppear loads the first
 * table and nothing here fetches. Assigning the list later redraws nothing by itself; a
 * reloadCurrentTable call has to follow, as it does after a sign-out. The views are held weakly,
 * while the gesture and the dismissal interactor are owned here.
 */
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/PVSessionDelegate.h"
#include "app/SessionCategory.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioningDelegate.h"

namespace platform::ui {
class CollectionView;
class PanGestureRecognizer;
class ScrollView;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class PVSession;
class PercentDrivenInteractor;

// The sessions the map screen fetched, by category: a strip of chips over a pager of four tables,
// kept in step. A row signs its session out. Below system 13 the screen is dragged down itself.
class PVSessionListViewController : public platform::ui::ViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate,
                                    public platform::ui::CollectionViewDataSource,
                                    public platform::ui::CollectionViewDelegate,
                                    public platform::ui::GestureRecognizerDelegate,
                                    public platform::ui::ViewControllerTransitioningDelegate,
                                    public PVSessionDelegate {
 public:
  // Empty until loadView has run and again once the views are gone, so each use locks the pointer
  // and tests it.
  std::weak_ptr<platform::ui::TableView> tableAllSessions;
  std::weak_ptr<platform::ui::TableView> tableMobileSessions;
  std::weak_ptr<platform::ui::TableView> tableWebSessions;
  std::weak_ptr<platform::ui::TableView> tableConnectedAppSessions;
  std::weak_ptr<platform::ui::ScrollView> scrollSessions;
  // The pager's one wide child, holding the four tables side by side.
  std::weak_ptr<platform::ui::View> stackTables;
  std::weak_ptr<platform::ui::CollectionView> collectionSessionCategory;
  SessionCategory selectedCategory = SessionCategory::All;
  // Belongs with selectedCategory: after a change, categories[selectedCategoryIndex] is
  // selectedCategory. Set both before a reload.
  int selectedCategoryIndex = 0;
  // One index serves for the chip, the page and this array. A fifth category would also need a
  // table and a wider pager in loadView, and a case in tableOf.
  const std::array<SessionCategory, 4> categories = {SessionCategory::All, SessionCategory::Web,
                                                     SessionCategory::MobileApp, SessionCategory::ConnectedApps};
  // The source of the rows under every category, shown in the order given. Entries must not be
  // null.
  std::vector<std::shared_ptr<PVSession>> arrayAllSessions;
  // Made in viewDidLoad on any system version, though the gesture that drives it is added below 13
  // alone.
  std::shared_ptr<PercentDrivenInteractor> dismissInteractor;
  // Stays null from system 13 on.
  std::shared_ptr<platform::ui::PanGestureRecognizer> edge;
  // Told of each session the server signed out from here, so that the screen that handed the list
  // over shows it no more either.
  std::function<void(const std::shared_ptr<PVSession>&)> didSignOutSession;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void handleScreenEdgeGesture(platform::ui::GestureRecognizer& gesture);
  std::vector<std::shared_ptr<PVSession>> getSessionsForCategory(SessionCategory category) const;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collectionView,
                                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  void didDeselectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  // Marks the chip and leaves selectedCategory and the tables alone; callers set the category and
  // reload themselves.
  void selectCategoryIndex(int categoryIndex);
  void didScroll(platform::ui::ScrollView& scrollView) override;
  // With scroll the pager is moved to the table's page too; pass false when that page is already
  // in view or being swiped to.
  void reloadCurrentTable(bool scroll);
  void didTapDeleteSession(const std::shared_ptr<PVSession>& session,
                           const std::shared_ptr<platform::ui::View>& forView) override;

  std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning> dismissalAnimationController(
      const std::shared_ptr<platform::ui::ViewController>& dismissed) override;
  std::shared_ptr<platform::ui::PercentDrivenInteractiveTransition> dismissalInteractionController(
      const std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>& animator) override;
  bool shouldRecognizeSimultaneously(platform::ui::GestureRecognizer& recognizer,
                                     platform::ui::GestureRecognizer& other) override;

 private:
  // Null when the table does not exist yet or no longer does.
  std::shared_ptr<platform::ui::TableView> tableOf(SessionCategory category) const;
  void setChipSelected(platform::ui::CollectionView& strip, int index, bool selected);
};

}  // namespace keyvant
