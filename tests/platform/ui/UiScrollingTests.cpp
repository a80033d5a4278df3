/*
 * Checks where horizontal collection layouts, scroll views and text fields place their content,
 * and what they tell their delegates. The collection tests share one fixture: a test writes widths
 * into the Strip, reloads, and reads the frames back from the layout. The scroll view tests build
 * their own views and compare a ScrollLog's strings, so the order and number of delegate calls
 * count as much as the final offset. Work that finishes on a later turn is let through with
 * drainMain, so expectations before and after it look at two different moments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;
using ui::IndexPath;

namespace {

// Items of given widths in one horizontal line.
class Strip : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
 public:
  int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(widths.size()); }
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const IndexPath& at) override {
    return view.dequeueReusableCell("item", at);
  }
  std::optional<ui::Size> sizeForItem(ui::CollectionView&, const IndexPath& at) override {
    ++sizeQueries;
    // The index is not checked here: the layout may ask only about items below numberOfItems, so a
    // test that shortens widths has to reload before the next size query.
    return ui::Size{widths[static_cast<std::size_t>(at.item())], 44};
  }
  // One entry per item, so its length is the item count and its values are the widths. Writing to
  // it tells the collection nothing; reloadData or invalidateLayout has to follow.
  std::vector<double> widths;
  int sizeQueries = 0;
};

// What a scroll view told its delegate, in order.
class ScrollLog : public ui::ScrollViewDelegate {
 public:
  // Only x is written, and std::to_string gives six decimals, so an offset of 200 reads "scroll
  // 200.000000". A purely vertical move still adds an entry, which is enough for the tests that
  // count events.
  void didScroll(ui::ScrollView& view) override { events.push_back("scroll " + std::to_string(view.contentOffset().x)); }
  void willBeginDragging(ui::ScrollView&) override { events.push_back("drag"); }
  void didEndScrollingAnimation(ui::ScrollView&) override { events.push_back("end"); }
  std::vector<std::string> events;
};

// A 320 by 44 collection with its items in one line, no spacing between them and 8 points of inset
// at either end. An item's x is therefore 8 plus the widths of the items before it, which is the
// sum behind the expected frames.
class UiScrolling : public uitest::UiFixture {
 protected:
  UiScrolling() {
    layout->scrollDirection = ui::ScrollDirection::horizontal;
    layout->minimumLineSpacing = 0;
    layout->minimumInteritemSpacing = 0;
    layout->sectionInset = {0, 8, 0, 8};
    // The identifier has to match the one Strip dequeues with.
    collection->registerCell("item", [] { return std::make_shared<ui::CollectionViewCell>(); });
    // One Strip fills both roles, so the item count and the sizes come from the same vector and
    // cannot disagree.
    collection->setDataSource(strip);
    collection->setDelegate(strip);
  }
  // Asks the layout, not a cell, so an item beyond the visible 320 points has a frame too. An
  // index past the last item gives an empty optional.
  std::optional<ui::Rect> frameOf(int item) {
    const auto attributes = collection->layoutAttributesForItem(IndexPath::forItem(item, 0));
    if (!attributes) return std::nullopt;
    return attributes->frame;
  }

  std::shared_ptr<Strip> strip = std::make_shared<Strip>();
  std::shared_ptr<ui::CollectionViewFlowLayout> layout = std::make_shared<ui::CollectionViewFlowLayout>();
  // Built from layout, so it has to stay declared after it: members are initialised in the order
  // of their declaration.
  std::shared_ptr<ui::CollectionView> collection =
      std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 320, 44), layout);
};

TEST_F(UiScrolling, AHorizontalLayoutTakesEachItemsSizeFromTheDelegate) {
  strip->widths = {100, 150, 60};
  collection->reloadData();
  // Each item starts where the one before it ends: 8, then 8 + 100 = 108, then 108 + 150 = 258.
  // The content ends at 258 + 60 plus the right inset of 8, which makes 326.
  EXPECT_EQ(frameOf(0), (ui::Rect{8, 0, 100, 44}));
  EXPECT_EQ(frameOf(1), (ui::Rect{108, 0, 150, 44}));
  EXPECT_EQ(frameOf(2), (ui::Rect{258, 0, 60, 44}));
  EXPECT_EQ(collection->contentSize(), (ui::Size{326, 44}));
  EXPECT_FALSE(frameOf(3)) << "no such item";
}

TEST_F(UiScrolling, AnInvalidatedLayoutAsksForTheSizesAgain) {
  strip->widths = {100, 100};
  collection->reloadData();
  // Makes the layout read the first widths before they change; otherwise the query below could be
  // the first to ask and would meet the new ones.
  collection->layoutIfNeeded();
  strip->widths = {50, 70};
  EXPECT_EQ(frameOf(1)->width(), 100) << "sizes hold until the layout is invalidated";
  collection->invalidateLayout();
  // Both numbers come from the new widths: x is 8 + 50 and the width is 70.
  EXPECT_EQ(frameOf(1), (ui::Rect{58, 0, 70, 44}));
}

TEST_F(UiScrolling, CentringAnItemStaysWithinTheContent) {
  strip->widths = {200, 200, 200, 200};
  collection->reloadData();
  // The content is 8 + 4 * 200 + 8 = 816 wide. Item 2 starts at 408, so its centre at 508 less
  // half the view, 160, gives 348. Item 0 would need 108 - 160 = -52 and is held at 0; item 3
  // would need 548 and is held at the last full view, 816 - 320 = 496.
  const struct {
    int item;
    double offset;
  } cases[] = {{0, 0}, {2, 408 + 100 - 160}, {3, 816 - 320}};
  for (const auto& c : cases) {
    collection->scrollToItem(IndexPath::forItem(c.item, 0), ui::CollectionViewScrollPosition::centeredHorizontally,
                             false);
    EXPECT_EQ(collection->contentOffset().x, c.offset) << c.item;
  }
}

TEST_F(UiScrolling, AnAnimatedOffsetChangesAtOnceAndEndsOnTheNextTurn) {
  auto view = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 100, 100});
  auto log = std::make_shared<ScrollLog>();
  view->setDelegate(log);
  view->setContentSize({400, 100});
  view->setContentOffset({200, 0}, true);
  // Compared before the main turn is drained: the offset has already moved in a single step, and
  // the end has not been told yet.
  EXPECT_EQ(log->events, (std::vector<std::string>{"scroll 200.000000"}));
  drainMain();
  EXPECT_EQ(log->events.back(), "end");
  view->setContentOffset({100, 0}, false);
  drainMain();
  EXPECT_EQ(log->events.back(), "scroll 100.000000") << "no animation, no end";
}

// Content that shrinks under a view scrolled down takes the offset back to the new end, so the
// rows show; one that still reaches, or grows, and an offset pulled above the top keep theirs.
TEST_F(UiScrolling, ContentThatShrinksUnderTheOffsetKeepsItInsideTheContent) {
  // The furthest offset is the content plus the inset after it, less the view's 100, and not below
  // 0. So 300 gives 200, 300 with 40 below gives 240, a width of 250 gives 150, and 60 gives 0.
  // The offset of -60 is not past the end, so it stays although the content is shorter than the
  // view.
  const struct {
    const char* name;
    ui::Point offset;
    ui::Size content;
    ui::EdgeInsets insets;
    ui::Point kept;
  } cases[] = {
      {"shorter, scrolled to the end", {0, 900}, {100, 300}, {}, {0, 200}},
      {"shorter than the view", {0, 900}, {100, 60}, {}, {0, 0}},
      {"shorter, with room below", {0, 900}, {100, 300}, {0, 0, 40, 0}, {0, 240}},
      {"narrower", {500, 0}, {250, 1000}, {}, {150, 0}},
      {"still reaching the offset", {0, 400}, {100, 500}, {}, {0, 400}},
      {"longer", {0, 900}, {100, 2000}, {}, {0, 900}},
      {"pulled above the top", {0, -60}, {100, 50}, {}, {0, -60}},
  };
  for (const auto& c : cases) {
    auto view = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 100, 100});
    auto log = std::make_shared<ScrollLog>();
    view->setDelegate(log);
    view->setContentInset(c.insets);
    // Large enough in both directions for the starting offsets: 900 is the furthest a 100-point
    // view reaches in 1000 points of content.
    view->setContentSize({1000, 1000});
    view->setContentOffset(c.offset);
    // Setting the starting offset was itself a move; clearing leaves only what the new content
    // size causes.
    log->events.clear();
    view->setContentSize(c.content);
    EXPECT_EQ(view->contentOffset(), c.kept) << c.name;
    // A correction is told once, and a size change that leaves the offset alone is not told as a
    // scroll.
    EXPECT_EQ(log->events.size(), c.kept == c.offset ? 0U : 1U) << c.name << ": the delegate hears a move";
  }
}

TEST_F(UiScrolling, APersonsDragOnAPagingViewSettlesOnTheNearestPage) {
  auto view = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 100, 100});
  auto log = std::make_shared<ScrollLog>();
  view->setDelegate(log);
  view->setContentSize({300, 100});
  view->setPagingEnabled(true);
  // The points are the offsets the drag passes through. Pages are 100 wide, so letting go at 160
  // settles on 200, 40 away, and not on 100, 60 away; the settling is logged as one more scroll.
  view->drag({{40, 0}, {160, 0}});
  EXPECT_EQ(log->events, (std::vector<std::string>{"drag", "scroll 40.000000", "scroll 160.000000",
                                                   "scroll 200.000000"}));
  log->events.clear();
  view->setBounces(false);
  // Without bouncing, -50 is held at 0. That is already the start of a page, so no settling scroll
  // follows.
  view->drag({{-50, 0}});
  EXPECT_EQ(log->events, (std::vector<std::string>{"drag", "scroll 0.000000"})) << "no bounce past the start";
  log->events.clear();
  view->setUserInteractionEnabled(false);
  // The drag stands for a finger, so with interaction off not even its beginning is told.
  view->drag({{100, 0}});
  EXPECT_TRUE(log->events.empty()) << "touches are off";
}

// A drag of a list puts the keyboard away as the list's dismiss mode says: never by default, as
// the drag starts on drag, and interactively only once the content is pulled down into it.
TEST_F(UiScrolling, ADragPutsTheKeyboardAwayAsTheListsDismissModeSays) {
  using Mode = ui::ScrollViewKeyboardDismissMode;
  // The list starts at an offset of 100. Dragging to 300 scrolls further into the content, and
  // dragging to 0 pulls the content down, the one direction in which the interactive mode
  // dismisses.
  const struct {
    Mode mode;
    double draggedTo;
    bool dismissed;
  } cases[] = {{Mode::none, 300, false}, {Mode::none, 0, false},          {Mode::onDrag, 300, true},
               {Mode::onDrag, 0, true},  {Mode::interactive, 300, false}, {Mode::interactive, 0, true}};
  for (const auto& c : cases) {
    // Both traces are needed to name a failing row, as each mode occurs twice.
    SCOPED_TRACE(static_cast<int>(c.mode));
    SCOPED_TRACE(c.draggedTo);
    auto screen = std::make_shared<ui::ViewController>();
    auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 320, 40});
    auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 40, 320, 400});
    list->setContentSize({320, 2000});
    list->setContentOffset({0, 100});
    list->setKeyboardDismissMode(c.mode);
    screen->view()->addSubview(field);
    screen->view()->addSubview(list);
    const auto window = showInKeyWindow(screen);
    // Checked first, because without a focused field the rows that expect a dismissal would pass
    // without the drag doing anything.
    ASSERT_TRUE(field->becomeFirstResponder());
    list->drag({{0, c.draggedTo}});
    drainMain();
    EXPECT_EQ(field->isFirstResponder(), !c.dismissed);
    // The window is asked as well, so the focus must be gone altogether and not merely handed to
    // another view.
    EXPECT_EQ(window->firstResponder() == nullptr, c.dismissed);
  }
}

// A list the tab bar lies over scrolls its end clear of the bar: the part the shown bar covers
// adds to its inset while the inset follows the bars, and nothing without a bar over it.
TEST_F(UiScrolling, TheShownTabBarOverAListAddsWhatItCoversToTheAdjustedInset) {
  auto screen = std::make_shared<ui::ViewController>();
  auto other = std::make_shared<ui::ViewController>();
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({screen, other}, false);
  const auto window = showInKeyWindow(tabs);
  const double height = window->bounds().height();
  // As tall as the window, so the list runs under the whole height of the bar.
  auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, height});
  // An inset of its own shows that the bar's part is added to it and does not replace it.
  list->setContentInset({0, 0, 10, 0});
  screen->view()->addSubview(list);
  // Settles the frames first, since the covered part depends on where the list and the bar lie.
  window->layoutIfNeeded();
  EXPECT_EQ(list->adjustedContentInset().bottom, 10 + ui::TabBar::kHeight);
  list->setFrame({0, 0, 320, height - ui::TabBar::kHeight});
  EXPECT_EQ(list->adjustedContentInset().bottom, 10) << "ends where the bar starts";
  // The list now reaches 300 points below the window, yet its overlap with the bar is unchanged.
  list->setFrame({0, 0, 320, height + 300});
  EXPECT_EQ(list->adjustedContentInset().bottom, 10 + ui::TabBar::kHeight)
      << "what lies off the screen is no bar's";
  list->setFrame({0, 0, 320, height});
  tabs->tabBar()->setHidden(true);
  EXPECT_EQ(list->adjustedContentInset().bottom, 10) << "the bar hidden";
  // The bar is shown again, so that only the switch below can explain the bar's part going
  // missing.
  tabs->tabBar()->setHidden(false);
  list->setAdjustsContentInsetAutomatically(false);
  EXPECT_EQ(list->adjustedContentInset().bottom, 10) << "the inset kept as set";
}

// Records the sizes it was told of and when its transition completed.
class TurningScreen : public ui::ViewController {
 public:
  void viewWillTransition(ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override {
    // The base class passes the news on to the children; without this call the child would record
    // no size.
    ViewController::viewWillTransition(size, coordinator);
    sizes.push_back(size);
    // No animation is given, only a completion. It captures this, so the screen has to outlive the
    // transition; the test below holds both screens to its end.
    coordinator->animateAlongsideTransition({}, [this](bool) { completed = true; });
  }
  std::vector<ui::Size> sizes;
  bool completed = false;
};

TEST_F(UiScrolling, ATurnedWindowTellsItsScreensAndCompletesAfterLayout) {
  auto root = std::make_shared<TurningScreen>();
  auto child = std::make_shared<TurningScreen>();
  // Only the controllers are joined and the child's view is added nowhere, so the child hears of
  // the turn through its parent.
  root->addChild(child);
  auto window = showInKeyWindow(root);
  window->transition({844, 390});
  EXPECT_EQ(root->sizes, (std::vector<ui::Size>{{844, 390}}));
  EXPECT_EQ(child->sizes, root->sizes) << "the screen passes it on to its children";
  // The new size is in place as soon as transition returns, while the completions wait for the
  // next turn.
  EXPECT_EQ(root->view()->frame().size, (ui::Size{844, 390}));
  EXPECT_FALSE(root->completed);
  drainMain();
  EXPECT_TRUE(root->completed && child->completed);
}

// A field whose text starts further in, as a search bar with a photo does.
class InsetField : public ui::TextField {
 public:
  using TextField::TextField;
  // Gives up on the left what it takes from the width: bounds 200 wide become 190 starting at 10.
  ui::Rect textRect(ui::Rect bounds) const override { return {bounds.origin.x + 10, 0, bounds.width() - 10, 30}; }
};

TEST_F(UiScrolling, TextFieldsShowSideViewsByModeAndDrawTheirTextBetweenThem) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 200, 30});
  field->setLeftView(std::make_shared<ui::View>(ui::Rect{0, 0, 30, 30}));
  field->setRightView(std::make_shared<ui::View>(ui::Rect{0, 0, 20, 30}));
  EXPECT_EQ(field->textRect(field->bounds()), (ui::Rect{0, 0, 200, 30})) << "modes start at never";
  EXPECT_TRUE(field->leftView()->isHidden());
  field->setLeftViewMode(ui::TextFieldViewMode::always);
  field->setRightViewMode(ui::TextFieldViewMode::unlessEditing);
  EXPECT_FALSE(field->leftView()->isHidden());
  EXPECT_EQ(field->leftView()->superview(), field);
  // The left view takes 30 and the right one 20, leaving 200 - 30 - 20 = 150 from x 30. The right
  // one counts because the field is not being edited.
  EXPECT_EQ(field->textRect(field->bounds()), (ui::Rect{30, 0, 150, 30}));
  EXPECT_EQ(field->placeholderRect(field->bounds()), field->textRect(field->bounds()));
  // Held here so that the view can still be asked for its superview after the field has let it go.
  auto replaced = field->leftView();
  field->setLeftView(nullptr);
  EXPECT_FALSE(replaced->superview());

  auto inset = std::make_shared<InsetField>(ui::Rect{0, 0, 200, 30});
  // InsetField overrides textRect alone, so the same rectangle here means that the editing
  // rectangle is worked out from it.
  EXPECT_EQ(inset->editingRect(inset->bounds()), (ui::Rect{10, 0, 190, 30})) << "editing follows the override";
}

// Side views made at the field's origin sit at their own edges, also once the field is widened, so
// that the right one lies over nothing of the left one and a finger reaches both.
TEST_F(UiScrolling, TextFieldSideViewsSitAtTheirEdgesWhereAFingerReachesThem) {
  auto screen = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(screen);
  auto field = std::make_shared<ui::TextField>(ui::Rect{10, 100, 200, 30});
  screen->view()->addSubview(field);
  auto left = std::make_shared<ui::Button>(ui::Rect{0, 0, 30, 30});
  left->setAccessibilityIdentifier("leftSide");
  // Made at x 0 it would cover the left view. The field moves it to 200 - 60 = 140 and leaves its
  // top of 2 and its height of 26 alone.
  auto right = std::make_shared<ui::Button>(ui::Rect{0, 2, 60, 26});
  right->setAccessibilityIdentifier("rightSide");
  int taps = 0;
  // Both buttons raise one counter, so the count of 2 below needs each tap to arrive at a button
  // and not at the field.
  for (const auto& side : {left, right}) side->addAction([&taps](ui::Control&) { ++taps; }, ui::ControlEvent::touchUpInside);
  field->setLeftView(left);
  field->setRightView(right);
  field->setLeftViewMode(ui::TextFieldViewMode::always);
  field->setRightViewMode(ui::TextFieldViewMode::always);
  EXPECT_EQ(left->frame(), (ui::Rect{0, 0, 30, 30}));
  EXPECT_EQ(right->frame(), (ui::Rect{140, 2, 60, 26})) << "its own height and top kept";
  ui::ScreenDriver driver;
  for (const char* side : {"leftSide", "rightSide"}) {
    const auto tapped = driver.tap(ui::ViewQuery::identifier(side));
    EXPECT_TRUE(tapped.succeeded()) << side << ": " << tapped.failureReason();
  }
  EXPECT_EQ(taps, 2);

  field->setFrame({10, 100, 300, 30});
  // The side views are placed during layout, so the wider field is laid out before they are read;
  // the right one then starts at 300 - 60 = 240.
  field->layoutIfNeeded();
  EXPECT_EQ(right->frame(), (ui::Rect{240, 2, 60, 26}));
  EXPECT_EQ(left->frame().minX(), 0);
}

}  // namespace
