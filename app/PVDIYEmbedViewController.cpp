/*
 * Fills a horizontal pager with feature cards built on demand. Loading sorts the options by rank,
 * shows the card for index 0 and tells the delegate of it. From then on the pager asks for the
 * neighbours of the card on show, and each answer is a new card made from the option at the
 * neighbouring index. The page number stamped on a card is its index in the sorted options, so it
 * links the card, its neighbours and the feature reported to the delegate.
 */
#include "app/PVDIYEmbedViewController.h"

#include <algorithm>

#include "app/DIYDelegate.h"
#include "app/PVDIYAnimationViewController.h"
#include "app/UIStoryboardExtension.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

std::shared_ptr<PVDIYAnimationViewController> featureCard(const std::shared_ptr<ui::ViewController>& page) {
  return std::dynamic_pointer_cast<PVDIYAnimationViewController>(page);
}

}  // namespace

PVDIYEmbedViewController::PVDIYEmbedViewController()
    : ui::PageViewController(ui::PageTransitionStyle::scroll, ui::PageNavigationOrientation::horizontal) {}

void PVDIYEmbedViewController::viewDidLoad() {
  ui::PageViewController::viewDidLoad();
  const auto self = sharedAs<PVDIYEmbedViewController>();
  setDataSource(self);
  setDelegate(self);
  std::vector<std::pair<int, DIYOption>> ranked;
  for (const auto option : DIYOptions) ranked.emplace_back(DIYOptionInfo::rank(option), option);
  // Lower ranks come first, and the stable sort keeps options of equal rank in their declared
  // order: ranks 1, 0, 1, 0 put the second and fourth options ahead of the first and third.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  DIYOptions.clear();
  for (const auto& [rank, option] : ranked) DIYOptions.push_back(option);
  setViewController(createControllerForIndex(0));
  if (const auto delegate = DIYDelegate.lock(); delegate && !DIYOptions.empty())
    delegate->updatePageControl(0, DIYOptions.front());
  view()->setUserInteractionEnabled(true);
}

void PVDIYEmbedViewController::setViewController(const std::shared_ptr<PVDIYAnimationViewController>& controller) {
  if (controller) setViewControllers({controller}, ui::PageNavigationDirection::forward, true);
}

std::shared_ptr<PVDIYAnimationViewController> PVDIYEmbedViewController::createControllerForIndex(int index) {
  auto card = UIStoryboardExtension::instantiate<PVDIYAnimationViewController>(
      PVDIYAnimationViewController::kSceneIdentifier, *this);
  if (!card) return nullptr;
  // The index must lie within the options, as at() throws otherwise; getControllerForIndex checks
  // this for the neighbours.
  const auto option = DIYOptions.at(static_cast<std::size_t>(index));
  card->setPageNumber(index);
  card->animJson = DIYOptionInfo::animationName(option);
  card->stringTitle = DIYOptionInfo::title(option);
  card->stringSubTitle = DIYOptionInfo::desc(option);
  return card;
}

std::shared_ptr<PVDIYAnimationViewController> PVDIYEmbedViewController::getControllerForIndex(int index) {
  // With four options, index -1 before the first card and index 4 after the last both give null,
  // which ends the paging there.
  if (index < 0 || index >= static_cast<int>(DIYOptions.size())) return nullptr;
  return createControllerForIndex(index);
}

std::shared_ptr<ui::ViewController> PVDIYEmbedViewController::viewControllerBefore(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const auto card = featureCard(page);
  return card ? getControllerForIndex(card->pageNumber() - 1) : nullptr;
}

std::shared_ptr<ui::ViewController> PVDIYEmbedViewController::viewControllerAfter(
    ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
  const auto card = featureCard(page);
  return card ? getControllerForIndex(card->pageNumber() + 1) : nullptr;
}

void PVDIYEmbedViewController::didFinishAnimating(ui::PageViewController&, bool,
                                                  const std::vector<std::shared_ptr<ui::ViewController>>&,
                                                  bool completed) {
  // A swipe that fell back to the same card is not completed, so the delegate keeps the feature it
  // was last told.
  if (!completed || viewControllers().empty()) return;
  const auto card = featureCard(viewControllers().front());
  const auto delegate = DIYDelegate.lock();
  if (!card || !delegate) return;
  delegate->updatePageControl(card->pageNumber(), DIYOptions.at(static_cast<std::size_t>(card->pageNumber())));
}

}  // namespace keyvant
