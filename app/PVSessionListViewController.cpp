/*
 * Shows a ready list of sessions under four categories and removes one once it has been signed
 * out. The selected category and its index steer the chips, the pager and the tables; they change
 * when the screen appears, on a chip tap and on a swipe. Those paths set both before reloading,
 * because the row methods filter by the selected category and ignore which table asks. Rows are
 * filtered afresh from arrayAllSessions at each request, so no second list has to be kept in step.
 */
#include "app/PVSessionListViewController.h"

#include <algorithm>

#include "app/DismissAnimator.h"
#include "app/EdgeSwipeDismissal.h"
#include "app/PVSession.h"
#include "app/PVSessionTableCell.h"
#include "app/PercentDrivenInteractor.h"
#include "app/SessionSignOut.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// cellForItem and setChipSelected find the button inside a chip by this tag, so it must match the
// one set in the chip's constructor.
constexpr int kChipButtonTag = 1;
constexpr double kChipStripHeight = 50;
// From this version on, viewDidLoad installs neither the pan gesture nor the transitioning
// delegate.
constexpr int kSystemWithSheetSwipe = 13;

// A category chip: one button, tag 1, that the strip's tap drives.
class SessionCategoryChipCell : public ui::CollectionViewCell {
 public:
  SessionCategoryChipCell() : ui::CollectionViewCell("cell") {
    // The same 120 by 40 as the itemSize in loadView; change them together.
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 120, 40});
    button->setTag(kChipButtonTag);
    contentView()->setFrame({0, 0, 120, 40});
    contentView()->addSubview(button);
  }
};

}  // namespace

void PVSessionListViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto bounds = root->bounds();
  auto chips = std::make_shared<ui::CollectionViewFlowLayout>();
  chips->scrollDirection = ui::ScrollDirection::horizontal;
  chips->itemSize = {120, 40};
  auto strip = std::make_shared<ui::CollectionView>(ui::Rect{0, 0, bounds.width(), kChipStripHeight}, chips);
  strip->registerCell("cell", [] { return std::make_shared<SessionCategoryChipCell>(); });
  const double pageHeight = bounds.height() - kChipStripHeight;
  auto pager = std::make_shared<ui::ScrollView>(ui::Rect{0, kChipStripHeight, bounds.width(), pageHeight});
  pager->setPagingEnabled(true);
  // Four pages side by side: at a width of 390 the content is 1560 wide and the tables start at 0,
  // 390, 780 and 1170.
  pager->setContentSize({4 * bounds.width(), pageHeight});
  auto stack = std::make_shared<ui::View>(ui::Rect{0, 0, 4 * bounds.width(), pageHeight});
  pager->addSubview(stack);
  std::array<std::shared_ptr<ui::TableView>, 4> tables;
  for (std::size_t page = 0; page < tables.size(); ++page) {
    tables[page] = std::make_shared<ui::TableView>(
        ui::Rect{static_cast<double>(page) * bounds.width(), 0, bounds.width(), pageHeight});
    tables[page]->registerCell(PVSessionTableCell::kReuseIdentifier, [] { return std::make_shared<PVSessionTableCell>(); });
    tables[page]->setDataSource(sharedAs<PVSessionListViewController>());
    tables[page]->setDelegate(sharedAs<PVSessionListViewController>());
    stack->addSubview(tables[page]);
  }
  root->addSubview(strip);
  root->addSubview(pager);
  registerOutlet("collectionSessionCategory", strip);
  registerOutlet("scrollSessions", pager);
  // The order must follow categories: didScroll takes a page number as an index into it, and
  // tableOf maps the category back to a table. With two tables swapped here, a swipe would fill a
  // table that lies on another page.
  tableAllSessions = tables[0];
  tableWebSessions = tables[1];
  tableMobileSessions = tables[2];
  tableConnectedAppSessions = tables[3];
  scrollSessions = pager;
  stackTables = stack;
  collectionSessionCategory = strip;
}

void PVSessionListViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->layoutIfNeeded();
  dismissInteractor = std::make_shared<PercentDrivenInteractor>();
  for (const auto& table : {tableAllSessions, tableWebSessions, tableMobileSessions, tableConnectedAppSessions}) {
    if (const auto shown = table.lock()) shown->setBounces(false);
  }
  const auto self = sharedAs<PVSessionListViewController>();
  if (const auto strip = collectionSessionCategory.lock()) {
    strip->setAllowsMultipleSelection(false);
    strip->setDelegate(self);
    // Delegate and data source have to be in place before the reload below, which asks for the
    // chips.
    strip->setDataSource(self);
    // The toolkit loads a collection on its first layout; the stand-in at once.
    strip->reloadData();
  }
  if (!ui::SystemVersion::isAtLeast(kSystemWithSheetSwipe)) {
    edge = std::make_shared<ui::PanGestureRecognizer>();
    edge->addTarget(self, &PVSessionListViewController::handleScreenEdgeGesture);
    // As the recognizer's delegate this screen lets the pan run alongside other gestures, such as
    // the scrolling of the tables.
    edge->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self));
    view()->addGestureRecognizer(edge);
    setTransitioningDelegate(std::static_pointer_cast<ui::ViewControllerTransitioningDelegate>(self));
  }
  // The cast goes by way of TableViewDelegate because ScrollViewDelegate is not a direct base of
  // this class.
  if (const auto pager = scrollSessions.lock())
    pager->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(std::static_pointer_cast<ui::TableViewDelegate>(self)));
}

void PVSessionListViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (const auto strip = collectionSessionCategory.lock()) {
    strip->collectionViewLayout()->estimatedItemSize = ui::CollectionViewFlowLayout::kAutomaticSize;
  }
  // Each appearance starts again at the first category, whatever was selected before.
  selectedCategory = categories[0];
  selectedCategoryIndex = 0;
  // The strip's own selection too: a later tap deselects only the chip the strip holds selected.
  selectCategoryIndex(0);
  reloadCurrentTable(true);
}

void PVSessionListViewController::handleScreenEdgeGesture(ui::GestureRecognizer& gesture) {
  if (const auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&gesture))
    EdgeSwipeDismissal::handleScreenEdgeGesture(dismissInteractor, *pan, *this);
}

// Keeps the order of arrayAllSessions and returns a copy. With Web, MobileApp, Web in the list,
// row 1 under Web is the element at index 2, so a row number is no index into the full list.
// Entries must not be null, since the filter reads their type.
std::vector<std::shared_ptr<PVSession>> PVSessionListViewController::getSessionsForCategory(SessionCategory category) const {
  if (category == SessionCategory::All) return arrayAllSessions;
  std::vector<std::shared_ptr<PVSession>> sessions;
  std::copy_if(arrayAllSessions.begin(), arrayAllSessions.end(), std::back_inserter(sessions),
               [category](const auto& session) { return session->type == category; });
  return sessions;
}

// Counts for the selected category, whichever table asks; cellForRow uses the same filter, so the
// two agree.
int PVSessionListViewController::numberOfRows(ui::TableView&, int) {
  return static_cast<int>(getSessionsForCategory(selectedCategory).size());
}

std::shared_ptr<ui::TableViewCell> PVSessionListViewController::cellForRow(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(PVSessionTableCell::kReuseIdentifier, indexPath);
  const auto row = std::dynamic_pointer_cast<PVSessionTableCell>(cell);
  const auto sessions = getSessionsForCategory(selectedCategory);
  const auto index = static_cast<std::size_t>(indexPath.row);
  // A row outside the list gets an unfilled cell, and a failed dequeue a plain new one, so the
  // table is never handed null.
  if (!row || indexPath.row < 0 || index >= sessions.size()) return cell ? cell : std::make_shared<ui::TableViewCell>();
  row->setSession(sessions[index]);
  row->sessionDelegate = sharedAs<PVSessionListViewController>();
  // Set again at each fill, because a recycled row may last have shown another session.
  SessionSignOut::showWhetherSigningOut(*sessions[index], row->contentView());
  return row;
}

int PVSessionListViewController::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(categories.size()); }

std::shared_ptr<ui::CollectionViewCell> PVSessionListViewController::cellForItem(ui::CollectionView& collectionView,
                                                                                 const ui::IndexPath& indexPath) {
  auto chip = collectionView.dequeueReusableCell("cell", indexPath);
  const auto index = static_cast<std::size_t>(indexPath.row);
  if (!chip || indexPath.row < 0 || index >= categories.size()) return chip ? chip : std::make_shared<ui::CollectionViewCell>();
  if (const auto button = std::dynamic_pointer_cast<ui::Button>(chip->contentView()->viewWithTag(kChipButtonTag))) {
    button->setTitle(SessionCategories::description(categories[index]));
    // The button must not take the touch itself, or the strip would not see the tap and
    // didSelectItem would not run.
    button->setUserInteractionEnabled(false);
    // Read from the index, so a chip that comes into view later is drawn in the right state.
    button->setSelected(indexPath.row == selectedCategoryIndex);
  }
  return chip;
}

void PVSessionListViewController::setChipSelected(ui::CollectionView& strip, int index, bool selected) {
  const auto chip = strip.cellForItem(ui::IndexPath{0, index});
  // A chip without a cell at the moment needs no change; cellForItem sets its state when it is
  // made.
  if (!chip) return;
  if (const auto button = std::dynamic_pointer_cast<ui::Button>(chip->contentView()->viewWithTag(kChipButtonTag)))
    button->setSelected(selected);
}

void PVSessionListViewController::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath) {
  const auto index = static_cast<std::size_t>(indexPath.row);
  if (indexPath.row < 0 || index >= categories.size()) return;
  selectedCategory = categories[index];
  selectedCategoryIndex = indexPath.row;
  selectCategoryIndex(indexPath.row);
  // Scrolls the pager to the chosen page as well, since a tap on a chip has not moved it.
  reloadCurrentTable(true);
}

// Changes the chip's look alone; the category changes in didSelectItem.
void PVSessionListViewController::didDeselectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
  setChipSelected(collectionView, indexPath.row, false);
}

// Sets the strip's own selection and the look of the buttons together. For index 2, chips 0, 1 and
// 3 are cleared and chip 2 is selected and scrolled into view. The selected category is left to
// the caller.
void PVSessionListViewController::selectCategoryIndex(int categoryIndex) {
  const auto strip = collectionSessionCategory.lock();
  if (!strip) return;
  for (int index = 0; index < static_cast<int>(categories.size()); ++index) {
    const ui::IndexPath path{0, index};
    if (index == categoryIndex) {
      strip->selectItem(path);
      strip->scrollToItem(path);
    } else {
      strip->deselectItem(path);
    }
    setChipSelected(*strip, index, index == categoryIndex);
  }
}

void PVSessionListViewController::didScroll(ui::ScrollView& scrollView) {
  const auto pager = scrollSessions.lock();
  // The tables have this screen as their delegate too, so a scroll that is not the pager's must
  // not be read as a page change.
  if (!pager || &scrollView != pager.get()) return;
  const double width = pager->frame().width();
  // Without a width there is no page; past either end the nearest page holds.
  if (width <= 0) return;
  const int last = static_cast<int>(categories.size()) - 1;
  // The fraction is cut off: at a width of 390 an offset of 389 is still page 0 and 390 is page 1.
  // An offset of -20 gives 0, and 1600 gives 4, clamped to 3.
  const int page = std::clamp(static_cast<int>(pager->contentOffset().x / width), 0, last);
  selectedCategoryIndex = page;
  // Movement within a page, or the arrival of a scroll that a chip tap began, ends here without
  // another reload.
  if (categories[static_cast<std::size_t>(page)] == selectedCategory) return;
  selectedCategory = categories[static_cast<std::size_t>(page)];
  // No scrolling from here: the pager is already moving, and a second scroll would work against
  // it.
  reloadCurrentTable(false);
  selectCategoryIndex(page);
}

std::shared_ptr<ui::TableView> PVSessionListViewController::tableOf(SessionCategory category) const {
  switch (category) {
    case SessionCategory::Web:
      return tableWebSessions.lock();
    case SessionCategory::MobileApp:
      return tableMobileSessions.lock();
    case SessionCategory::ConnectedApps:
      return tableConnectedAppSessions.lock();
    // Leaves the switch for the return below, so that a value outside the enumerators gets a table
    // as well.
    case SessionCategory::All:
      break;
  }
  return tableAllSessions.lock();
}

void PVSessionListViewController::reloadCurrentTable(bool scroll) {
  const auto table = tableOf(selectedCategory);
  if (!table) return;
  const auto pager = scrollSessions.lock();
  if (scroll && pager && table->superview()) {
    // The tables' parent sits at the pager's origin, so a table's frame can serve as content
    // coordinates. At a width of 390 the Web table gives the rectangle from 390 to 780, which is
    // page 1.
    const auto origin = table->frame().origin;
    pager->scrollRectToVisible({origin.x, origin.y, table->frame().width(), pager->frame().height()}, true);
  }
  table->reloadData();
}

void PVSessionListViewController::didTapDeleteSession(const std::shared_ptr<PVSession>& session,
                                                      const std::shared_ptr<ui::View>& forView) {
  SessionSignOut::confirm(sharedAs<PVSessionListViewController>(), session, forView,
                          [weak = std::weak_ptr(sharedAs<PVSessionListViewController>()), session] {
                            // The callback holds the screen weakly, so a pending sign-out does not
                            // keep it alive; once it is gone, nothing below runs.
                            const auto screen = weak.lock();
                            if (!screen) return;
                            // Told before the search, so the other screen hears of the session
                            // even when this list no longer holds it.
                            if (screen->didSignOutSession) screen->didSignOutSession(session);
                            auto& sessions = screen->arrayAllSessions;
                            // Compares the records, not the pointers, so an equal session held in
                            // another object is found too; the first match goes.
                            const auto found = std::find_if(sessions.begin(), sessions.end(),
                                                            [&](const auto& each) { return *each == *session; });
                            if (found == sessions.end()) return;
                            sessions.erase(found);
                            // The erase comes first, as the reload counts rows from the list. The
                            // other tables catch up when their category is selected, which reloads
                            // them.
                            screen->reloadCurrentTable(false);
                          });
}

// Asked for where viewDidLoad set the transitioning delegate, that is below system 13.
std::shared_ptr<ui::ViewControllerAnimatedTransitioning> PVSessionListViewController::dismissalAnimationController(
    const std::shared_ptr<ui::ViewController>&) {
  return std::make_shared<DismissAnimator>();
}

std::shared_ptr<ui::PercentDrivenInteractiveTransition> PVSessionListViewController::dismissalInteractionController(
    const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) {
  // Uses the same interactor that handleScreenEdgeGesture drives, so the drag and the dismissal
  // work on one transition.
  return EdgeSwipeDismissal::interactionWhileDragged(dismissInteractor);
}

bool PVSessionListViewController::shouldRecognizeSimultaneously(ui::GestureRecognizer&, ui::GestureRecognizer&) {
  return true;
}

}  // namespace keyvant
