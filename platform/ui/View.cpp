/*
 * Keeps a tree of rectangles consistent: geometry, layout, touches and first-responder status all
 * work by walking up superview_ or down subviews_. The frame, bounds and position setters finish
 * by copying frame_ to the layer, and a change of size asks the window for a layout pass;
 * layoutIfNeeded does the layout itself, superview before subviews. Moves through the tree go
 * through insertSubview and detachFromSuperview, which change subviews_ and superview_ together.
 * The window is found by climbing to the top, so code that needs it has to ask before the link
 * upwards is cut.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Animator.h"
#include "platform/ui/internal/ConstraintLayout.h"
#include "platform/ui/internal/TypeName.h"

namespace platform::ui {
namespace {

// Below this a view is treated as transparent to touches, as the platform does.
constexpr double kTouchableAlpha = 0.01;

// Matches by address, so a caller holding only a plain pointer, such as `this`, can take itself
// off a list. An item that is not there changes nothing. The erased entry may have been the last
// owner, so callers that go on using the item hold a reference of their own.
template <class T>
void eraseOne(std::vector<std::shared_ptr<T>>& list, const T* item) {
  auto found =
      std::find_if(list.begin(), list.end(), [item](const auto& each) { return each.get() == item; });
  if (found != list.end()) list.erase(found);
}

}  // namespace

View::View() : View(Rect{}) {}

View::View(Rect frame) : frame_(frame), bounds_({0, 0}, frame.size), layer_(std::make_shared<Layer>()) {
  layer_->frame = frame;
}

// Someone else may still own a subview and outlive this view; without this its superview_ would
// point at freed memory.
View::~View() {
  for (const auto& subview : subviews_) subview->superview_ = nullptr;
}

void View::setFrame(Rect frame) {
  const bool resized = frame.size != frame_.size;
  // Told while frame_ still holds the old rectangle, so both ends of the change can be passed.
  AnimationLog::shared().frameChanged(*this, frame_, frame);
  frame_ = frame;
  // Only the size follows the frame. The bounds' origin, a scroll view's offset, is kept.
  bounds_.size = frame.size;
  layer_->frame = frame;
  if (resized) setNeedsLayout();
}

void View::setBounds(Rect bounds) {
  // Read before anything is written, since position() is worked out from frame_.
  const Point kept = position();
  const bool resized = bounds.size != bounds_.size;
  bounds_ = bounds;
  // The view grows about its anchor point. With frame (10, 20, 100, 50) and anchor (0.5, 0.5) the
  // position is (60, 45); bounds of size 200 by 50 then give a frame origin of (60 - 100, 45 - 25)
  // = (-40, 20). A change of the bounds' origin alone leaves the frame where it was.
  frame_ = {{kept.x - anchorPoint_.x * bounds.width(), kept.y - anchorPoint_.y * bounds.height()},
            bounds.size};
  layer_->frame = frame_;
  if (resized) setNeedsLayout();
}

// The position is taken under the old anchor and put back under the new one. A 100 by 100 view at
// (0, 0) has position (50, 50); moving its anchor from the middle to (0, 0) puts its frame origin
// at (50, 50).
void View::setAnchorPoint(Point anchorPoint) {
  const Point kept = position();
  anchorPoint_ = anchorPoint;
  setPosition(kept);
}

Point View::position() const {
  return {frame_.minX() + anchorPoint_.x * frame_.width(), frame_.minY() + anchorPoint_.y * frame_.height()};
}

void View::setPosition(Point position) {
  frame_.origin = {position.x - anchorPoint_.x * frame_.width(),
                   position.y - anchorPoint_.y * frame_.height()};
  layer_->frame = frame_;
}

// Uses half the frame whatever the anchor point is, so it equals setPosition only for an anchor of
// (0.5, 0.5). For a 100 by 50 view anchored at (0, 0), setCenter({60, 45}) gives origin (10, 20),
// while setPosition gives (60, 45).
void View::setCenter(Point center) {
  frame_.origin = {center.x - frame_.width() / 2, center.y - frame_.height() / 2};
  layer_->frame = frame_;
}

std::optional<Color> View::tintColor() const {
  for (const View* view = this; view; view = view->superview_) {
    if (view->tintColor_) return view->tintColor_;
  }
  return std::nullopt;
}

std::shared_ptr<Window> View::window() const {
  // A view with no shared owner yet, as during its construction, cannot be looked up from here and
  // counts as outside a window.
  auto top = sharedAs<const View>();
  if (!top) return nullptr;
  while (auto parent = top->superview()) top = parent;
  // The top of the tree need not be a window; the cast gives null for a detached tree. A window
  // asked for its own window answers itself.
  return std::dynamic_pointer_cast<Window>(std::const_pointer_cast<View>(top));
}

EdgeInsets View::safeAreaInsets() const {
  const auto top = window();
  if (!top) return {};
  const auto insets = top->safeAreaInsets();
  const Rect mine = frameInWindow();
  const Rect all = top->bounds();
  // What is left of a window inset after the gap between the two edges. With a top inset of 44, a
  // view starting 30 below the window's top gets 14, and one starting 60 below gets 0 rather than
  // -16.
  auto over = [](double inset, double distance) { return std::max(0.0, inset - distance); };
  return {over(insets.top, mine.minY() - all.minY()), over(insets.left, mine.minX() - all.minX()),
          over(insets.bottom, all.maxY() - mine.maxY()), over(insets.right, all.maxX() - mine.maxX())};
}

// Looks at the interaction flag alone; hidden or transparent views, which hitTest turns away,
// still pass here.
bool View::takesTouchesUpTheTree() const {
  for (const View* view = this; view; view = view->superview().get()) {
    if (!view->isUserInteractionEnabled()) return false;
  }
  return true;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
  // Refuses a view that is this one or lies above it. Such a move would close a loop, and the
  // walks up superview_ would not end.
  if (!view || isDescendant(*view)) return;
  // A view still being built has no shared reference to hand its new subview: the subview is
  // kept all the same, but is told of the move only by a superview that can name itself.
  auto self = sharedAs<View>();
  auto keep = view;  // leaving its old superview may drop the last other owner
  const bool moves = keep->superview_ != this;
  const bool tells = moves && self;
  if (moves) {
    if (tells) keep->willMoveToSuperview(self);
    keep->detachFromSuperview();
  } else {
    eraseOne(subviews_, keep.get());
  }
  // Clamped after the view has left the list, so the index counts the remaining siblings. In [A,
  // B, C], moving A to index 1 gives [B, A, C], and an index of 3 becomes 2, which appends.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->superview_ = this;
  // The new subview always needs a layout, even after a move among its siblings, and asking now,
  // with superview_ set, lets the request reach the new window.
  keep->setNeedsLayout();
  // The constraints it holds to this view place it at this view's next layout (the ones made after it
  // came ask for that themselves).
  if (moves && !keep->translatesAutoresizingMask_ && !keep->constraints_.empty()) setNeedsLayout();
  if (tells) keep->didMoveToSuperview();
  didAddSubview(keep);
}

void View::removeFromSuperview() {
  if (!superview_) return;
  auto self = sharedAs<View>();  // keeps this view alive until it has left
  willMoveToSuperview(nullptr);
  detachFromSuperview();
  didMoveToSuperview();
}

// Both callers hold a shared reference across this call, because erasing the view from its
// parent's list may drop the last other one.
void View::detachFromSuperview() {
  auto* parent = superview_;
  if (!parent) return;
  // The responder gives up its status while it is still linked to the window; once superview_ is
  // null neither the window nor the descent could be found.
  if (auto window = this->window()) {
    auto responder = window->firstResponder();
    if (responder && responder->isDescendant(*this)) responder->resignFirstResponder();
  }
  // Kept in a local for use after the link is cut. The window is told last, when the parent has
  // already let go of the view.
  const auto window = this->window();
  superview_ = nullptr;
  eraseOne(parent->subviews_, this);
  // What the view held may have kept the window's place.
  if (window) window->viewLeft();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
  if (view && view->superview_ == this) insertSubview(view, subviews_.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
  if (view && view->superview_ == this) insertSubview(view, 0);
}

bool View::isDescendant(const View& ancestor) const {
  for (const View* view = this; view; view = view->superview_) {
    if (view == &ancestor) return true;
  }
  return false;
}

// Tags start at 0, so searching for 0 answers this view itself unless it was given another tag.
std::shared_ptr<View> View::viewWithTag(int tag) {
  if (tag_ == tag) return sharedAs<View>();
  for (const auto& subview : subviews_) {
    if (auto found = subview->viewWithTag(tag)) return found;
  }
  return nullptr;
}

void View::setNeedsLayout() {
  needsLayout_ = true;
  if (auto window = this->window()) window->scheduleLayoutPass();
}

void View::layoutIfNeeded() {
  if (needsLayout_) {
    // Cleared before the callbacks, so a request made during layout sets it again and is not lost.
    needsLayout_ = false;
    auto owner = owningViewController();
    if (owner) owner->viewWillLayoutSubviews();
    // Constraints place the subviews they keep first; the view's own layout has the last word.
    ConstraintLayout::placeSubviews(*this);
    layoutSubviews();
    if (owner) owner->viewDidLayoutSubviews();
  }
  // Subviews are visited even when this view needed no layout itself, since one deeper down may.
  auto subviews = subviews_;  // layout may rearrange the subviews
  for (const auto& subview : subviews) subview->layoutIfNeeded();
}

TraitCollection View::traitCollection() const {
  for (const View* view = this; view; view = view->superview_) {
    if (auto controller = view->owningViewController()) return controller->traitCollection();
  }
  return Application::shared().traitCollection();
}

void View::traitCollectionDidChange(const TraitCollection&) {}

LayoutAnchor View::anchor(LayoutAttribute attribute) { return LayoutAnchor(sharedAs<View>(), attribute); }

// Adding the same constraint twice keeps one entry and asks for no second layout.
void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  if (!constraint || std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end()) {
    return;
  }
  constraints_.push_back(constraint);
  constraint->askForLayout();
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
  if (!constraint || std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end()) return;
  eraseOne(constraints_, constraint.get());
  constraint->askForLayout();
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
  if (translates == translatesAutoresizingMask_) return;
  translatesAutoresizingMask_ = translates;
  // The superview's layout is what places this view by its constraints, so that is the one to be
  // asked, not this view's own.
  if (superview_) superview_->setNeedsLayout();
}

void View::setLayoutMargins(EdgeInsets margins) {
  if (margins == layoutMargins_) return;
  layoutMargins_ = margins;
  // Subviews tied to the margins move with them.
  setNeedsLayout();
}

std::shared_ptr<View> View::hitTest(Point point) {
  // The point is tested against this view first, so a subview sticking out of its superview gets
  // no touches there. An alpha of exactly 0.01 still takes them.
  if (hidden_ || alpha_ < kTouchableAlpha || !userInteractionEnabled_ || !pointInside(point)) return nullptr;
  auto subviews = subviews_;
  // Front to back: a higher z position first, then the later of equals, as the layers are drawn.
  std::stable_sort(subviews.begin(), subviews.end(),
                   [](const auto& a, const auto& b) { return a->layer().zPosition < b->layer().zPosition; });
  for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
    if (auto hit = (*subview)->hitTest((*subview)->convertFromSuperview(point))) return hit;
  }
  return sharedAs<View>();
}

// Measures the point from the anchor point, applies the transform, then adds the anchor's place in
// the superview. For frame (10, 20, 100, 50), bounds origin (0, 0) and a middle anchor, (0, 0) is
// (-50, -25) from the anchor and lands on (10, 20); a scale of 2 makes that (-100, -50) and lands
// on (-40, -5).
Point View::convertToSuperview(Point point) const {
  const double x = point.x - bounds_.minX() - anchorPoint_.x * bounds_.width();
  const double y = point.y - bounds_.minY() - anchorPoint_.y * bounds_.height();
  const AffineTransform& t = transform_;
  const Point anchor = position();
  return {anchor.x + t.a * x + t.c * y + t.tx, anchor.y + t.b * x + t.d * y + t.ty};
}

// Undoes convertToSuperview step by step, dividing by the determinant to invert the transform. At
// a scale of 2 the determinant is 4, and -100 from the anchor becomes 2 * -100 / 4 = -50.
Point View::convertFromSuperview(Point point) const {
  const AffineTransform& t = transform_;
  const Point anchor = position();
  const double x = point.x - anchor.x - t.tx;
  const double y = point.y - anchor.y - t.ty;
  const double determinant = t.a * t.d - t.b * t.c;
  // A flattened view shows nothing, so any point of it will do.
  const double localX = determinant == 0 ? 0 : (t.d * x - t.c * y) / determinant;
  const double localY = determinant == 0 ? 0 : (t.a * y - t.b * x) / determinant;
  return {localX + bounds_.minX() + anchorPoint_.x * bounds_.width(),
          localY + bounds_.minY() + anchorPoint_.y * bounds_.height()};
}

Point View::convertToWindow(Point point) const {
  for (const View* view = this; view->superview(); view = view->superview_) {
    point = view->convertToSuperview(point);
  }
  return point;
}

Point View::convertFromWindow(Point point) const {
  std::vector<const View*> chain;
  for (const View* view = this; view->superview(); view = view->superview_)
    chain.push_back(view);
  // The chain was gathered from this view upwards, but the point starts at the top, so it is
  // walked in reverse. The top view is not in it, as window coordinates are its own.
  for (auto view = chain.rbegin(); view != chain.rend(); ++view) point = (*view)->convertFromSuperview(point);
  return point;
}

// Starts from the bounds' origin rather than (0, 0), so a scrolled view still reports where its
// visible corner lies.
Rect View::frameInWindow() const { return {convertToWindow(bounds_.origin), bounds_.size}; }

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  auto self = sharedAs<View>();
  if (!recognizer || !self) return;
  // When the recogniser is already on this view it is taken off and added again, which moves it to
  // the end and never lists it twice.
  if (auto previous = recognizer->view()) previous->removeGestureRecognizer(recognizer);
  recognizers_.push_back(recognizer);
  recognizer->view_ = self;
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer || recognizer->view().get() != this) return;
  recognizer->view_.reset();
  eraseOne(recognizers_, recognizer.get());
}

bool View::becomeFirstResponder() {
  auto window = this->window();
  if (!window || !canBecomeFirstResponder()) return false;
  window->makeFirstResponder(sharedAs<View>());
  return true;
}

// Answers true even when this view was not first responder, as there was nothing to give up; only
// the holder clears the window's responder.
bool View::resignFirstResponder() {
  if (auto window = this->window(); window && isFirstResponder()) window->makeFirstResponder(nullptr);
  return true;
}

bool View::isFirstResponder() const {
  auto window = this->window();
  return window && window->firstResponder().get() == this;
}

bool View::endEditing(bool) {
  auto window = this->window();
  if (!window) return true;
  auto responder = window->firstResponder();
  if (!responder || !responder->isDescendant(*this)) return true;
  // resignFirstResponder is virtual: an override may refuse, or agree and still keep the status,
  // so both are checked.
  return responder->resignFirstResponder() && !responder->isFirstResponder();
}

void View::firstResponderStatusChanged(bool) {}

void View::animate(double duration, double delay, AnimationOptions options, const AnimationBlock& animations,
                   AnimationCompletion completion) {
  Animator::run({AnimationKind::standard, duration, delay, options}, animations, std::move(completion));
}

void View::animate(double duration, const AnimationBlock& animations, AnimationCompletion completion) {
  animate(duration, 0, AnimationOptions::none, animations, std::move(completion));
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                             AnimationOptions options, const AnimationBlock& animations,
                             AnimationCompletion completion) {
  Animator::run({AnimationKind::spring, duration, delay, options, dampingRatio, initialVelocity}, animations,
                std::move(completion));
}

void View::transition(const std::shared_ptr<View>&, double duration, AnimationOptions options,
                      const AnimationBlock& animations, AnimationCompletion completion) {
  Animator::run({AnimationKind::transition, duration, 0, options}, animations, std::move(completion));
}

void View::setOwningViewController(const std::shared_ptr<ViewController>& controller) {
  owningViewController_ = controller;
}

namespace {

// A local static is set up on first use, so the switch can be read even while other globals are
// being initialised; it is atomic because readers may be on any thread.
std::atomic<bool>& animationsEnabled() {
  static std::atomic<bool> enabled{true};
  return enabled;
}

}  // namespace

bool View::areAnimationsEnabled() { return animationsEnabled().load(); }

void View::setAnimationsEnabled(bool enabled) { animationsEnabled().store(enabled); }

// typeid follows the dynamic type, so a subclass gets its own name, except during construction,
// when it is the class built so far.
std::string View::className() const { return typeNameWithoutNamespaces(typeid(*this)); }

}  // namespace platform::ui
