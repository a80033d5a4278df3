/*
 * Embeds a page view controller as a child and answers its requests for neighbours out of vcs. The
 * position travels with the pages: pageAt writes the index into a page as it hands it out, and the
 * neighbour methods read it back from the page they are given. When a turn completes, that number
 * is copied to currentPage. The page view and the search helper exist only once viewDidLoad has
 * run, so the code that uses them elsewhere checks for null.
 */
#include "app/PVPagingController.h"

#include <string>

#include "app/PVTabBarController.h"
#include "app/Paging.h"
#include "app/SearchUIUtil.h"
#include "platform/foundation/Console.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr const char* kHomeScene = "PVAuthHomeViewController";

// Gives null for a null page or one without Paging. The pointer is borrowed, so use it only while
// the page itself is being held.
Paging* pagingOf(const std::shared_ptr<ui::ViewController>& page) {
  return dynamic_cast<Paging*>(page.get());
}

}  // namespace

void PVPagingController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  const auto self = sharedAs<PVPagingController>();
  searchUtil = std::make_shared<SearchUIUtil>(self);
  searchUtil->addSearchButton();
  // Falls back to white when the named colour cannot be found.
  view()->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));

  const auto board = storyboard();
  // If the storyboard or the scene is missing, vcs stays as it was, possibly empty, and the code
  // below has to cope with that.
  if (auto home = board ? board->instantiateViewController(kHomeScene) : nullptr) vcs = {std::move(home)};
  if (const auto navigation = navigationController()) {
    // A tab bar controller of another type, or none, makes the cast null, and the delegate is then
    // set to null.
    navigation->setDelegate(std::dynamic_pointer_cast<PVTabBarController>(tabBarController()));
  }

  pageViewController = std::make_shared<ui::PageViewController>(ui::PageTransitionStyle::scroll,
                                                                ui::PageNavigationOrientation::horizontal);
  pageViewController->setDelegate(self);
  // An empty list would make front() invalid, so the page view then starts without a page.
  if (!vcs.empty()) {
    pageViewController->setViewControllers({vcs.front()}, ui::PageNavigationDirection::forward, false);
  }
  pageViewController->setDataSource(self);
  pageViewController->view()->setBackgroundColor(ui::Color::clear());

  // Containment has a fixed order: the child is added first, then its view, and didMove comes last
  // to tell the child that the move is complete.
  addChild(pageViewController);
  view()->addSubview(pageViewController->view());
  pageViewController->view()->setFrame(view()->bounds());
  pageViewController->didMove(self);

  // The container hears the pages' scrolling, and the pages do not bounce at the ends.
  for (const auto& subview : pageViewController->view()->subviews()) {
    // The scroll view is found by type among the direct subviews; if there is none, nothing
    // changes.
    if (const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subview)) {
      scroll->setDelegate(self);
      scroll->setBounces(false);
    }
  }
}

void PVPagingController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (searchUtil) searchUtil->recoverNavBar();
}

std::shared_ptr<ui::ViewController> PVPagingController::pageAt(int index) const {
  // With one page in vcs, index 1 is outside and gives null, which ends swiping in that direction.
  if (index < 0 || static_cast<std::size_t>(index) >= vcs.size()) return nullptr;
  const auto& page = vcs[static_cast<std::size_t>(index)];
  auto* paging = pagingOf(page);
  if (!paging) return nullptr;
  // Allowed in a const method because the number belongs to the page, not to this container.
  paging->setPageNumber(index);
  return page;
}

std::shared_ptr<ui::ViewController> PVPagingController::viewControllerBefore(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const auto* paging = pagingOf(page);
  // Page 0 has nothing before it; unlike the onboarding carousel, these pages do not wrap around.
  if (!paging || paging->pageNumber() < 1) return nullptr;
  return pageAt(paging->pageNumber() - 1);
}

std::shared_ptr<ui::ViewController> PVPagingController::viewControllerAfter(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const auto* paging = pagingOf(page);
  if (!paging) return nullptr;
  // No upper check is needed here, since pageAt returns null for an index past the last page.
  return pageAt(paging->pageNumber() + 1);
}

void PVPagingController::willTransitionTo(ui::PageViewController&,
                                          const std::vector<std::shared_ptr<ui::ViewController>>& pending) {
  platform::Console::log("Turning to " + std::to_string(pending.size()) + " page(s)");
}

void PVPagingController::didFinishAnimating(ui::PageViewController&, bool,
                                            const std::vector<std::shared_ptr<ui::ViewController>>&,
                                            bool completed) {
  // An abandoned swipe keeps currentPage, and so does a container that is not inside a
  // PVTabBarController.
  if (!completed || !std::dynamic_pointer_cast<PVTabBarController>(tabBarController())) return;
  if (const auto page = getCurrentPageNumber()) currentPage = *page;
}

void PVPagingController::didScroll(ui::ScrollView&) { platform::Console::log("Pages scrolled"); }

// Asks the page view for the page it shows instead of using currentPage. An absent result keeps
// "unknown" apart from page 0, and is what callers get before viewDidLoad has run.
std::optional<int> PVPagingController::getCurrentPageNumber() const {
  if (!pageViewController || pageViewController->viewControllers().empty()) return std::nullopt;
  const auto* paging = pagingOf(pageViewController->viewControllers().front());
  if (!paging) return std::nullopt;
  return paging->pageNumber();
}

}  // namespace keyvant
