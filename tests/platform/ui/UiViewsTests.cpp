/*
 * Checks the view tree and what is built on it: ownership and order of subviews, coordinates, hit
 * testing, layout, constraints, layers, tint and gesture recognizers. The tests build small trees
 * from shared pointers, change them and read the state back. Parents hold their subviews, while
 * links back to a superview, a constraint's items and a guide's view do not keep their targets
 * alive, which several tests prove by dropping the last pointer. Layout requested in a window
 * waits for the main queue, so those tests drain it before they count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

class UiViews : public uitest::UiFixture {
 protected:
  // Leaves the frame at its default for tests in which only the tree matters.
  std::shared_ptr<ui::View> make(ui::Rect frame = {}) { return std::make_shared<ui::View>(frame); }
};

TEST_F(UiViews, SubviewsMoveBetweenParentsAndKeepTheirOrder) {
  auto first = make(), second = make();
  auto a = make(), b = make(), c = make();
  first->addSubview(a);
  first->addSubview(b);
  // Index 0 is the back of the list, so c goes before the two views already there. The list runs
  // from back to front.
  first->insertSubview(c, 0);
  EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<ui::View>>{c, a, b}));

  // The front is the end of the list: c, a, b becomes a, b, c, and sending b to the back gives b,
  // a, c.
  first->bringSubviewToFront(c);
  first->sendSubviewToBack(b);
  EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<ui::View>>{b, a, c}));

  // Adding a view to another parent also takes it out of the old one, so it is not listed twice.
  second->addSubview(a);
  EXPECT_EQ(a->superview(), second);
  EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<ui::View>>{b, c}));

  a->addSubview(second);  // an ancestor cannot go inside its own subview
  second->addSubview(second);
  // Both calls above are refused without an error and leave the tree as it was. A cycle of owning
  // pointers would otherwise keep the views alive for good.
  EXPECT_EQ(second->superview(), nullptr);
  EXPECT_TRUE(a->subviews().empty());

  c->removeFromSuperview();
  EXPECT_EQ(c->superview(), nullptr);
  EXPECT_EQ(first->subviews(), (std::vector<std::shared_ptr<ui::View>>{b}));

  // Being a superview does not keep a view alive. Once the test drops its pointer the first view
  // is gone, although b was still inside, and b reports no superview instead of a dangling one.
  std::weak_ptr<ui::View> weakFirst = first;
  first.reset();
  EXPECT_TRUE(weakFirst.expired());
  EXPECT_EQ(b->superview(), nullptr);
}

// Notes each change of superview it is told of.
class MovingView : public ui::View {
 public:
  // A null argument means that the view is leaving without a new parent.
  void willMoveToSuperview(const std::shared_ptr<ui::View>& newSuperview) override {
    moves.push_back(newSuperview ? "will join" : "will leave");
  }
  // Asks for the superview during the call, so the entry also shows that the link has already been
  // set or cleared by then.
  void didMoveToSuperview() override { moves.push_back(superview() ? "joined" : "left"); }
  std::vector<std::string> moves;
};

TEST_F(UiViews, AViewIsToldAroundEachChangeOfSuperviewButNotAroundAMoveAmongSiblings) {
  auto first = std::make_shared<ui::View>();
  auto second = std::make_shared<ui::View>();
  auto sibling = std::make_shared<ui::View>();
  auto moving = std::make_shared<MovingView>();
  first->addSubview(moving);
  first->addSubview(sibling);
  // These two calls change the order among siblings and must add nothing to the list of moves.
  first->sendSubviewToBack(sibling);
  first->bringSubviewToFront(sibling);
  second->addSubview(moving);  // straight from one superview to another: one move
  moving->removeFromSuperview();
  // The view has no superview by now, so a second removal tells it nothing.
  moving->removeFromSuperview();
  // The change from the first parent to the second appears as a second join with no "will leave"
  // before it, so code that cleans up on leaving does not run for a direct move.
  EXPECT_EQ(moving->moves,
            (std::vector<std::string>{"will join", "joined", "will join", "joined", "will leave", "left"}));
}

// A view that builds its content in its constructor, before anything holds it.
class BuiltView : public ui::View {
 public:
  // The members' initializers run before this body, so the views exist when they are added. The
  // order grows as title, detail; then badge, title, detail; then detail, badge, title; and inner
  // comes last.
  BuiltView() : ui::View({0, 0, 100, 40}) {
    addSubview(title);
    addSubview(detail);
    insertSubview(badge, 0);
    sendSubviewToBack(detail);
    addSubview(inner);
    inner->addSubview(innermost);
  }
  std::shared_ptr<ui::View> title = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 20});
  std::shared_ptr<ui::View> detail = std::make_shared<ui::View>(ui::Rect{0, 20, 100, 20});
  std::shared_ptr<ui::View> badge = std::make_shared<ui::View>();
  std::shared_ptr<ui::View> inner = std::make_shared<ui::View>(ui::Rect{10, 10, 20, 10});
  std::shared_ptr<ui::View> innermost = std::make_shared<ui::View>(ui::Rect{1, 1, 5, 5});
};

TEST_F(UiViews, SubviewsAddedWhileTheViewIsBeingMadeStayAndFindTheirSuperviewOnceItIsHeld) {
  auto built = std::make_shared<BuiltView>();
  EXPECT_EQ(built->subviews(),
            (std::vector<std::shared_ptr<ui::View>>{built->detail, built->badge, built->title, built->inner}));
  // No shared pointer to the view existed while its constructor ran, so the superview has to be
  // found now that one does.
  EXPECT_EQ(built->title->superview(), built);
  EXPECT_EQ(built->innermost->superview(), built->inner);
  EXPECT_TRUE(built->innermost->isDescendant(*built));

  auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 300, 600));
  window->addSubview(built);
  EXPECT_EQ(built->title->window(), window);
  // Offsets add up along the chain of superviews: 0 + 10 + 1 = 11 on both axes.
  EXPECT_EQ(built->innermost->frameInWindow(), ui::Rect(11, 11, 5, 5));
  built->title->removeFromSuperview();
  EXPECT_EQ(built->subviews(), (std::vector<std::shared_ptr<ui::View>>{built->detail, built->badge, built->inner}));

  // A subview that outlives its superview is left without one.
  const auto detail = built->detail;
  built->removeFromSuperview();
  built.reset();
  window.reset();
  EXPECT_EQ(detail->superview(), nullptr);
  EXPECT_FALSE(detail->window());
  // With no superview there is no offset to add, so the result is the view's own frame.
  EXPECT_EQ(detail->frameInWindow(), ui::Rect(0, 0, 100, 20));
}

TEST_F(UiViews, FrameBoundsAndCenterStayConsistent) {
  auto view = make({10, 20, 100, 50});
  EXPECT_EQ(view->bounds(), ui::Rect(0, 0, 100, 50));
  // The centre is the origin plus half the size: 10 + 50 = 60 and 20 + 25 = 45.
  EXPECT_EQ(view->center(), (ui::Point{60, 45}));

  // A new bounds size keeps the centre at (60, 45), not the origin, so the frame starts at 60 - 20
  // = 40 and 45 - 5 = 40.
  view->setBounds({0, 0, 40, 10});
  EXPECT_EQ(view->frame(), ui::Rect(40, 40, 40, 10));

  // Moving the centre keeps the size, which puts the origin at minus half of it.
  view->setCenter({0, 0});
  EXPECT_EQ(view->frame(), ui::Rect(-20, -5, 40, 10));
  EXPECT_EQ(view->layer().frame, view->frame());
}

TEST_F(UiViews, WindowCoordinatesFollowFramesAndContentOffsets) {
  auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 300, 600));
  auto scroller = make({0, 100, 300, 400});
  auto row = make({10, 250, 280, 44});
  window->addSubview(scroller);
  scroller->addSubview(row);
  scroller->setBounds({0, 200, 300, 400});  // scrolled down by 200

  // The scroller's bounds origin is subtracted from its subview's place: 100 + 250 - 200 = 150.
  EXPECT_EQ(row->frameInWindow(), ui::Rect(10, 150, 280, 44));
  // The way back undoes the same steps: 15 - 10 = 5 and 160 - 150 = 10.
  EXPECT_EQ(row->convertFromWindow({15, 160}), (ui::Point{5, 10}));
  EXPECT_EQ(row->window(), window);
}

class PassThroughView : public ui::View {
 public:
  using View::View;
  // Runs the normal search first and gives up just a hit on the view itself. Its subviews can
  // still be hit, and null lets the search go on to the views behind it.
  std::shared_ptr<ui::View> hitTest(ui::Point point) override {
    auto hit = View::hitTest(point);
    return hit.get() == this ? nullptr : hit;
  }
};

TEST_F(UiViews, HitTestFindsTheDeepestFrontMostViewThatTakesTouches) {
  auto root = make({0, 0, 200, 200});
  auto back = make({0, 0, 100, 100});
  auto front = make({50, 50, 100, 100});
  auto inner = make({10, 10, 20, 20});
  root->addSubview(back);
  root->addSubview(front);
  front->addSubview(inner);

  // The inner view covers 60 to 80 in the root. The back view also contains (65, 65), but the
  // front one was added later and so is asked first.
  EXPECT_EQ(root->hitTest({65, 65}), inner);
  // Inside the front view but short of its subview at 60, so the front view itself is hit.
  EXPECT_EQ(root->hitTest({55, 55}), front);
  EXPECT_EQ(root->hitTest({20, 20}), back);
  EXPECT_EQ(root->hitTest({190, 10}), root);
  EXPECT_EQ(root->hitTest({250, 10}), nullptr);

  const struct {
    // Names the case in the failure message, as the cases share one loop body.
    const char* label;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*disable)(ui::View&);
  } cases[] = {
      {"hidden", [](ui::View& v) { v.setHidden(true); }},
      {"transparent", [](ui::View& v) { v.setAlpha(0); }},
      {"not interactive", [](ui::View& v) { v.setUserInteractionEnabled(false); }},
  };
  for (const auto& [label, disable] : cases) {
    auto subject = make({50, 50, 100, 100});
    // The child sits at the same spot as the inner view of the front one. It would take the touch
    // if switching off its parent did not also shut out the parent's subviews.
    subject->addSubview(make({10, 10, 20, 20}));
    root->addSubview(subject);
    disable(*subject);
    EXPECT_EQ(root->hitTest({65, 65}), inner) << label;
    // Takes the subject away again so that the next case starts with the same tree.
    subject->removeFromSuperview();
  }

  // A sibling raised by its layer's z position takes the touch from later ones over it.
  front->layer().zPosition = 1;
  auto later = make({50, 50, 100, 100});
  root->addSubview(later);
  // The later view covers the same area and comes after the front one in the list, but its z
  // position of 0 is lower than 1.
  EXPECT_EQ(root->hitTest({65, 65}), inner);
  later->layer().zPosition = 2;
  EXPECT_EQ(root->hitTest({65, 65}), later);
  later->removeFromSuperview();

  auto overlay = std::make_shared<PassThroughView>(ui::Rect(0, 0, 200, 200));
  root->addSubview(overlay);
  EXPECT_EQ(root->hitTest({65, 65}), inner);
}

class CountingLayoutView : public ui::View {
 public:
  using View::View;
  void layoutSubviews() override { ++layouts; }
  int layouts = 0;
};

TEST_F(UiViews, LayoutRequestsInAWindowRunOncePerTurn) {
  auto window = std::make_shared<ui::Window>();
  auto view = std::make_shared<CountingLayoutView>(ui::Rect(0, 0, 10, 10));
  window->addSubview(view);
  // Runs the layout that joining the window has asked for, so that the counts below start from a
  // known 1.
  drainMain();
  EXPECT_EQ(view->layouts, 1);

  // Two requests and a resize before the queue runs are merged into a single layout, which raises
  // the count from 1 to 2.
  view->setNeedsLayout();
  view->setFrame({0, 0, 20, 20});
  view->setNeedsLayout();
  EXPECT_EQ(view->layouts, 1);
  drainMain();
  EXPECT_EQ(view->layouts, 2);

  view->setCenter({100, 100});  // moving without resizing needs no layout
  drainMain();
  EXPECT_EQ(view->layouts, 2);

  // Outside a window a request is not scheduled, so draining the queue runs nothing. The first
  // layoutIfNeeded then does the work at once, and the second finds nothing left to do.
  auto loose = std::make_shared<CountingLayoutView>();
  loose->setNeedsLayout();
  drainMain();
  EXPECT_EQ(loose->layouts, 0);
  loose->layoutIfNeeded();
  loose->layoutIfNeeded();
  EXPECT_EQ(loose->layouts, 1);
}

TEST_F(UiViews, ConstraintsAreDataHeldByTheirFirstItemWhileActive) {
  auto parent = make(), child = make();
  parent->addSubview(child);
  // Reads as the child's top being the parent's top plus 8. Building a constraint does not
  // activate it, as the check below shows.
  auto top = child->topAnchor().constraintEqualTo(parent->topAnchor(), 8);
  auto height = child->heightAnchor().constraintEqualToConstant(44);
  height->setIdentifier("rowHeight");
  EXPECT_FALSE(top->isActive());
  const auto least = child->widthAnchor().constraintGreaterThanOrEqualToConstant(1);
  EXPECT_EQ(least->relation(), ui::LayoutRelation::greaterThanOrEqual);
  EXPECT_EQ(least->secondItem(), nullptr);
  EXPECT_EQ(least->constant(), 1);

  ui::LayoutConstraint::activate({top, height});
  EXPECT_TRUE(top->isActive());
  // Both constraints have the child as first item, so it holds them, including the one that also
  // names the parent.
  EXPECT_EQ(child->constraints().size(), 2U);
  EXPECT_EQ(top->secondItem(), parent);
  EXPECT_EQ(top->secondAttribute(), ui::LayoutAttribute::top);
  EXPECT_EQ(height->secondItem(), nullptr);

  // The view's list holds the same object, not a copy, so the new constant shows there. Height is
  // at index 1 because it was activated second.
  height->setConstant(60);
  EXPECT_EQ(child->constraints()[1]->constant(), 60);
  ui::LayoutConstraint::deactivate({top});
  EXPECT_FALSE(top->isActive());
  EXPECT_EQ(child->constraints(), (std::vector<std::shared_ptr<ui::LayoutConstraint>>{height}));

  // The test still holds both constraints, yet the views can go: a constraint does not keep its
  // items alive.
  std::weak_ptr<ui::View> weakChild = child;
  parent.reset();
  child.reset();
  EXPECT_TRUE(weakChild.expired());
  EXPECT_EQ(top->firstItem(), nullptr);
  // With its first item gone there is no view to hold the constraint, so activating it has no
  // effect.
  top->setActive(true);
  EXPECT_FALSE(top->isActive());
}

// A view kept by constraints (its mask not translated) takes the frame its constraints to its
// superview determine when the superview lays out, and again when they or the superview change;
// where they leave its frame open, tie it to a sibling or disagree, the frame the code gave stays.
TEST_F(UiViews, ConstraintsToTheSuperviewPlaceAViewTheyDetermine) {
  using View = std::shared_ptr<ui::View>;
  using Constraints = std::vector<std::shared_ptr<ui::LayoutConstraint>>;
  // None of the determined frames below equals this one, so a view left in place can be told from
  // one that was placed.
  const ui::Rect given{1, 2, 30, 40};
  const struct Case {
    const char* name;
    std::function<Constraints(const View& child, const View& parent, const View& sibling)> constraints;
    ui::Rect frame;
  } cases[] = {
      {"four edges, inset",
       [](const View& child, const View& parent, const View&) {
         // Left at 8 and right at 200 - 8 = 192 leave a width of 184; top at 0 and bottom at 100 +
         // 5 leave a height of 105.
         return Constraints{child->leftAnchor().constraintEqualTo(parent->leftAnchor(), 8),
                            child->topAnchor().constraintEqualTo(parent->topAnchor()),
                            child->rightAnchor().constraintEqualTo(parent->rightAnchor(), -8),
                            child->bottomAnchor().constraintEqualTo(parent->bottomAnchor(), 5)};
       },
       {8, 0, 184, 105}},
      {"an edge and a size, the centre and a share of the superview",
       [](const View& child, const View& parent, const View&) {
         // The right edge at 190 less the width of 50 gives x 140. Half of 100 is a height of 50,
         // and centred on 50 it starts at y 25.
         return Constraints{child->trailingAnchor().constraintEqualTo(parent->trailingAnchor(), -10),
                            child->widthAnchor().constraintEqualToConstant(50),
                            child->centerYAnchor().constraintEqualTo(parent->centerYAnchor()),
                            child->heightAnchor().constraintEqualToMultiplier(parent->heightAnchor(), 0.5)};
       },
       {140, 25, 50, 50}},
      {"the superview's edge to the view's, and its margins",
       [](const View& child, const View& parent, const View&) {
         // The first equation has the parent on its left side, so 200 equals the child's right
         // edge plus 4, which puts that edge at 196. The margins are 8 points in: 8 to 196 is a
         // width of 188, and 8 to 92 a height of 84.
         const auto margins = parent->layoutMarginsGuide();
         return Constraints{parent->trailingAnchor().constraintEqualTo(child->trailingAnchor(), 4),
                            child->leadingAnchor().constraintEqualTo(margins.leadingAnchor()),
                            child->topAnchor().constraintEqualTo(margins.topAnchor()),
                            child->bottomAnchor().constraintEqualTo(margins.bottomAnchor())};
       },
       {8, 8, 188, 84}},
      {"a place alone, keeping the size",
       [](const View& child, const View& parent, const View&) {
         // The size given stays 30 by 40, so the centre at (100, 50) puts the origin at 100 - 15 =
         // 85 and 50 - 20 = 30.
         return Constraints{child->centerXAnchor().constraintEqualTo(parent->centerXAnchor()),
                            child->centerYAnchor().constraintEqualTo(parent->centerYAnchor())};
       },
       {85, 30, 30, 40}},
      {"tied to a sibling, or by an inequality",
       [](const View& child, const View& parent, const View& sibling) {
         // The left edge is tied to the superview at 0, yet x stays 1 as well: the given frame is
         // kept whole, not replaced in part.
         return Constraints{child->topAnchor().constraintEqualTo(sibling->bottomAnchor()),
                            child->heightAnchor().constraintEqualToConstant(10),
                            child->leftAnchor().constraintEqualTo(parent->leftAnchor()),
                            child->widthAnchor().constraintGreaterThanOrEqualToConstant(10)};
       },
       given},
      {"equalities that disagree",
       [](const View& child, const View& parent, const View&) {
         // The left edge cannot be at both 0 and 3. Neither equality wins, and x stays 1.
         return Constraints{child->leftAnchor().constraintEqualTo(parent->leftAnchor()),
                            child->leftAnchor().constraintEqualTo(parent->leftAnchor(), 3)};
       },
       given},
  };
  for (const auto& each : cases) {
    auto parent = make({0, 0, 200, 100}), child = make(given), sibling = make({0, 0, 200, 20});
    parent->addSubview(sibling);
    parent->addSubview(child);
    // Constraints place a view once this is off. The test after the loop shows a view that leaves
    // it on and does not move.
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate(each.constraints(child, parent, sibling));
    parent->layoutIfNeeded();
    EXPECT_EQ(child->frame(), each.frame) << each.name;
  }

  // Placed again as the superview's size or a constant changes; a view that translates its mask is
  // the code's.
  auto parent = make({0, 0, 200, 100}), child = make(given), translated = make(given);
  parent->addSubview(child);
  parent->addSubview(translated);
  child->setTranslatesAutoresizingMaskIntoConstraints(false);
  auto left = child->leftAnchor().constraintEqualTo(parent->leftAnchor(), 8);
  // The two horizontal edges fix x and width, 200 - 8 = 192. Nothing is said of the vertical axis,
  // so y 2 and height 40 stay as given.
  ui::LayoutConstraint::activate({left, child->rightAnchor().constraintEqualTo(parent->rightAnchor()),
                                  translated->leftAnchor().constraintEqualTo(parent->leftAnchor(), 8)});
  parent->layoutIfNeeded();
  EXPECT_EQ(child->frame(), (ui::Rect{8, 2, 192, 40}));
  // The right edge follows the parent to 300 while the left one stays at 8, which gives 292.
  parent->setFrame({0, 0, 300, 100});
  parent->layoutIfNeeded();
  EXPECT_EQ(child->frame(), (ui::Rect{8, 2, 292, 40}));
  // A layoutIfNeeded with no request pending does nothing, so the new constant must itself have
  // asked the superview for a layout. The width is then 300 - 20 = 280.
  left->setConstant(20);
  parent->layoutIfNeeded();
  EXPECT_EQ(child->frame(), (ui::Rect{20, 2, 280, 40}));
  EXPECT_EQ(translated->frame(), given);
}

TEST_F(UiViews, TheMarginsGuideTiesConstraintsToTheOwningViewsMarginEdges) {
  auto parent = make(), child = make();
  parent->addSubview(child);
  const auto guide = parent->layoutMarginsGuide();
  EXPECT_EQ(guide.owningView(), parent);
  struct Edge {
    ui::LayoutAnchor childEdge;
    ui::LayoutAnchor guideEdge;
    ui::LayoutAttribute margin;
  };
  for (const auto& [childEdge, guideEdge, margin] : std::vector<Edge>{
           {child->leadingAnchor(), guide.leadingAnchor(), ui::LayoutAttribute::leadingMargin},
           {child->trailingAnchor(), guide.trailingAnchor(), ui::LayoutAttribute::trailingMargin},
           {child->topAnchor(), guide.topAnchor(), ui::LayoutAttribute::topMargin},
           {child->bottomAnchor(), guide.bottomAnchor(), ui::LayoutAttribute::bottomMargin}}) {
    // An anchor from the guide names the owning view and its margin attribute, so the constraint's
    // second item is the parent, not the guide.
    const auto constraint = childEdge.constraintEqualTo(guideEdge, 8);
    EXPECT_EQ(constraint->secondItem(), parent);
    EXPECT_EQ(constraint->secondAttribute(), margin);
    EXPECT_EQ(constraint->firstAttribute(), childEdge.attribute()) << "the view's own edge is not a margin";
  }
  parent.reset();
  EXPECT_EQ(guide.owningView(), nullptr) << "the guide does not keep its view";
}

TEST_F(UiViews, SublayersMoveBetweenLayersAndNeverNestInThemselves) {
  auto view = make({0, 0, 100, 40});
  auto gradient = std::make_shared<ui::GradientLayer>();
  gradient->colors = {ui::Color::white().withAlphaComponent(0.1), ui::Color::clear()};
  auto shape = std::make_shared<ui::ShapeLayer>();
  shape->path = ui::BezierPath::withArc({0, 0}, 45, 0, 6.28, false);
  view->layer().addSublayer(shape);
  // Index 0 puts the gradient behind the shape, although it was added later.
  view->layer().insertSublayer(gradient, 0);
  EXPECT_EQ(view->layer().sublayers().front(), gradient);

  // As with views, adding to another layer moves the gradient: the view's layer is left with the
  // shape alone.
  shape->addSublayer(gradient);
  EXPECT_EQ(view->layer().sublayers().size(), 1U);
  EXPECT_EQ(gradient->superlayer(), shape);

  gradient->addSublayer(shape);  // would put the shape inside itself
  EXPECT_TRUE(gradient->sublayers().empty());

  gradient->removeFromSuperlayer();
  EXPECT_TRUE(shape->sublayers().empty());
  EXPECT_EQ(gradient->superlayer(), nullptr);
}

TEST_F(UiViews, TintComesFromTheNearestViewThatHasOne) {
  auto outer = make(), middle = make(), inner = make();
  outer->addSubview(middle);
  middle->addSubview(inner);
  // With no tint set on the view or above it, the result is empty rather than a default colour.
  EXPECT_FALSE(inner->tintColor());
  // The inner view has no tint of its own and finds the outer one's by looking up through its
  // superviews.
  outer->setTintColor(ui::Color::red());
  EXPECT_EQ(inner->tintColor(), ui::Color::red());
  // The middle view is nearer than the outer one, so its blue hides the red for the views inside
  // it.
  middle->setTintColor(ui::Color::blue());
  EXPECT_EQ(inner->tintColor(), ui::Color::blue());
}

class RefusingDelegate : public ui::GestureRecognizerDelegate {
 public:
  bool shouldReceiveTouch(ui::GestureRecognizer&, const std::shared_ptr<ui::View>& touched) override {
    lastTouched = touched;
    return accept;
  }
  // Starts out refusing, so one test can see a tap turned down and then accepted.
  bool accept = false;
  std::shared_ptr<ui::View> lastTouched;
};

TEST_F(UiViews, GestureRecognizersBelongToOneViewAndAskTheirDelegate) {
  auto first = make({0, 0, 100, 100}), second = make({0, 0, 100, 100});
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  int fired = 0;
  tap->addTarget([&](ui::GestureRecognizer& recognizer) {
    ++fired;
    // Checked inside the target, because the state that matters is the one the target sees when it
    // is called.
    EXPECT_EQ(recognizer.state(), ui::GestureRecognizerState::ended);
  });
  first->addGestureRecognizer(tap);
  // A recognizer has one view at a time, so adding it to the second takes it off the first.
  second->addGestureRecognizer(tap);
  EXPECT_TRUE(first->gestureRecognizers().empty());
  EXPECT_EQ(tap->view(), second);

  auto delegate = std::make_shared<RefusingDelegate>();
  tap->setDelegate(delegate);
  // The tap is given on the first view although the recognizer belongs to the second: the delegate
  // hears which view was touched, not the recognizer's own. Its refusal keeps the target from
  // being called.
  EXPECT_FALSE(tap->recognizeTap(first, {5, 5}));
  EXPECT_EQ(delegate->lastTouched, first);
  EXPECT_EQ(fired, 0);
  delegate->accept = true;
  EXPECT_TRUE(tap->recognizeTap(first, {5, 5}));
  EXPECT_EQ(fired, 1);

  // A disabled recognizer turns the tap down even though the delegate would accept it.
  tap->setEnabled(false);
  EXPECT_FALSE(tap->recognizeTap(first, {5, 5}));
  second->removeGestureRecognizer(tap);
  // Enabled again, so the refusal that follows comes from having no view.
  tap->setEnabled(true);
  EXPECT_FALSE(tap->recognizeTap(first, {5, 5}));
  EXPECT_EQ(fired, 1);
}

TEST_F(UiViews, ASwipeIsTakenOnlyInItsDirection) {
  auto view = make({0, 0, 100, 100});
  auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
  swipe->setDirection(ui::SwipeGestureRecognizer::Direction::down);
  int fired = 0;
  swipe->addTarget([&](ui::GestureRecognizer&) { ++fired; });
  view->addGestureRecognizer(swipe);
  for (const auto direction :
       {ui::SwipeGestureRecognizer::Direction::up, ui::SwipeGestureRecognizer::Direction::left}) {
    // A swipe in another direction is turned down without calling the target, so the count stays 0
    // until the one downwards.
    EXPECT_FALSE(swipe->recognizeSwipe(view, {5, 5}, direction));
  }
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(swipe->recognizeSwipe(view, {5, 5}, ui::SwipeGestureRecognizer::Direction::down));
  EXPECT_EQ(swipe->state(), ui::GestureRecognizerState::ended);
  EXPECT_EQ(fired, 1);
}

TEST_F(UiViews, ALongPressBeginsThenEndsAtItsLocation) {
  auto window = std::make_shared<ui::Window>(ui::Rect(0, 0, 300, 300));
  auto view = make({100, 100, 50, 50});
  window->addSubview(view);
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  view->addGestureRecognizer(press);
  std::vector<ui::GestureRecognizerState> states;
  ui::Point location;
  // Runs twice for one press, first on began and then on ended, so the location kept is that of
  // the end.
  press->addTarget([&](ui::GestureRecognizer& recognizer) {
    states.push_back(recognizer.state());
    location = recognizer.locationInView(*view);
  });
  EXPECT_EQ(press->minimumPressDuration(), 0.5);
  // The point is in window coordinates, and the target converts it to the view's: 110 - 100 = 10
  // and 120 - 100 = 20. The whole press is played in this one call, without waiting out the half
  // second.
  EXPECT_TRUE(press->recognizeLongPress(view, {110, 120}));
  EXPECT_EQ(states, (std::vector{ui::GestureRecognizerState::began, ui::GestureRecognizerState::ended}));
  EXPECT_EQ(location, (ui::Point{10, 20}));
}

}  // namespace
