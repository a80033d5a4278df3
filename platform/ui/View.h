#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/Color.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TraitCollection.h"

namespace platform {
class UserActivity;
}

namespace platform::ui {

class DrawingContext;
class GestureRecognizer;
class Layer;
class Touch;
class ViewController;
class Window;

// How a view's frame follows its superview's size; flags combine with |.
enum class AutoresizingMask : unsigned {
  none = 0,
  flexibleLeftMargin = 1U << 0,
  flexibleWidth = 1U << 1,
  flexibleRightMargin = 1U << 2,
  flexibleTopMargin = 1U << 3,
  flexibleHeight = 1U << 4,
  flexibleBottomMargin = 1U << 5,
};
constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
  return static_cast<AutoresizingMask>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// What an element is to the screen reader; flags combine with |.
enum class AccessibilityTraits : unsigned { none = 0, button = 1U << 0, header = 1U << 1 };
constexpr AccessibilityTraits operator|(AccessibilityTraits a, AccessibilityTraits b) {
  return static_cast<AccessibilityTraits>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, center, top, bottom, left, right };

// A rectangle in the headless view tree. A view owns its subviews and knows its superview by a
// plain pointer the superview clears as it goes, so subviews added while a view is still being
// built stay. UI objects live on the main thread.
class View : public Responder {
 public:
  View();
  explicit View(Rect frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Geometry. The bounds' origin is where the view's own content starts (a scroll view's
  // offset); a change of size asks for layout.
  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(Rect bounds);
  Point center() const { return {frame_.midX(), frame_.midY()}; }
  void setCenter(Point center);
  const AffineTransform& transform() const { return transform_; }
  void setTransform(const AffineTransform& transform) { transform_ = transform; }
  // The point of the view, in unit coordinates of its bounds, that its position names and its
  // transform turns about; changing it keeps the position, so the frame moves.
  Point anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Point anchorPoint);
  // Where the anchor point lies in the superview.
  Point position() const;
  void setPosition(Point position);

  // Appearance.
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) { alpha_ = alpha; }
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  // Virtual: a button may keep its colour against the clear one a highlighted row gives it.
  virtual void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = std::move(color); }
  // The view's own tint, else the nearest superview's.
  std::optional<Color> tintColor() const;
  void setTintColor(std::optional<Color> color) { tintColor_ = std::move(color); }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  // The activity the system offers while this view shows.
  const std::shared_ptr<platform::UserActivity>& userActivity() const { return userActivity_; }
  void setUserActivity(std::shared_ptr<platform::UserActivity> activity) { userActivity_ = std::move(activity); }
  void setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_ = std::move(identifier);
  }
  // Read out by the screen reader: whether the view is one element, what it is called and what it is.
  bool isAccessibilityElement() const { return accessibilityElement_; }
  void setIsAccessibilityElement(bool element) { accessibilityElement_ = element; }
  const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
  AccessibilityTraits accessibilityTraits() const { return accessibilityTraits_; }
  void setAccessibilityTraits(AccessibilityTraits traits) { accessibilityTraits_ = traits; }
  // What a drawn view shows that no text of it says, such as the state of a gauge.
  const std::optional<std::string>& accessibilityValue() const { return accessibilityValue_; }
  void setAccessibilityValue(std::optional<std::string> value) { accessibilityValue_ = std::move(value); }
  // The space kept clear inside the edges for the content; 8 points on each side by default.
  const EdgeInsets& layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(EdgeInsets margins);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode) { contentMode_ = mode; }
  // Recorded only: frames here change by layout code, not by the mask.
  AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
  void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
  enum class Axis { horizontal, vertical };
  static constexpr double kNoIntrinsicMetric = -1;
  // What a view asks for when it takes all the room its container gives it.
  static constexpr double kLayoutFittingExpandedMetric = 10000;
  static Size layoutFittingExpandedSize() { return {kLayoutFittingExpandedMetric, kLayoutFittingExpandedMetric}; }
  // The size the content wants; kNoIntrinsicMetric on an axis where it wants none.
  virtual Size intrinsicContentSize() const { return {kNoIntrinsicMetric, kNoIntrinsicMetric}; }
  double contentHuggingPriority(Axis axis) const { return hugging_[static_cast<int>(axis)]; }
  void setContentHuggingPriority(double priority, Axis axis) { hugging_[static_cast<int>(axis)] = priority; }
  double contentCompressionResistancePriority(Axis axis) const { return resistance_[static_cast<int>(axis)]; }
  void setContentCompressionResistancePriority(double priority, Axis axis) {
    resistance_[static_cast<int>(axis)] = priority;
  }

  // A view that does not translate its mask is placed by its constraints to its superview, at the
  // superview's layout (before the superview's own layoutSubviews), where they determine its frame.
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
  // Its frame follows the view's.
  Layer& layer() const { return *layer_; }

  // Hierarchy.
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Empty while the superview is still being built.
  std::shared_ptr<View> superview() const { return superview_ ? superview_->sharedAs<View>() : nullptr; }
  std::shared_ptr<Window> window() const;
  // The part of the window's safe-area insets that lies over this view; none outside a window.
  EdgeInsets safeAreaInsets() const;
  // Moves `view` here from wherever it was; an index past the end appends. A view cannot be
  // put inside itself.
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
  // Gives up first-responder status if this view or one inside it has it.
  void removeFromSuperview();
  // Told around each change of superview (none when leaving), not for a move among its siblings.
  virtual void willMoveToSuperview(const std::shared_ptr<View>& /*newSuperview*/) {}
  virtual void didMoveToSuperview() {}
  // Told after a view was added or moved among the subviews.
  virtual void didAddSubview(const std::shared_ptr<View>& /*subview*/) {}
  void bringSubviewToFront(const std::shared_ptr<View>& view);
  void sendSubviewToBack(const std::shared_ptr<View>& view);
  // True for `ancestor` itself and every view inside it.
  bool isDescendant(const View& ancestor) const;
  // Whether this view and every view above it take touches.
  bool takesTouchesUpTheTree() const;
  // This view or the first one inside it, depth first, with that tag.
  std::shared_ptr<View> viewWithTag(int tag);
  // The view's class name without namespaces.
  std::string className() const;
  // The screen whose root view this is; none for other views.
  std::shared_ptr<ViewController> owningViewController() const { return owningViewController_.lock(); }

  // Layout. Asking for layout schedules one layout pass of the window on the next main-queue
  // turn; layoutIfNeeded runs it now for this view and those inside it.
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  virtual void layoutSubviews() {}
  // The size the view would like within `size`; the view's own size unless it knows better.
  virtual Size sizeThatFits(Size /*size*/) const { return bounds_.size; }

  // The traits of the nearest screen above this view, else the application's.
  TraitCollection traitCollection() const;
  virtual void traitCollectionDidChange(const TraitCollection& previous);

  // Constraints, kept as data; the ones that determine a subview's frame place it (see
  // translatesAutoresizingMaskIntoConstraints).
  LayoutAnchor anchor(LayoutAttribute attribute);
  LayoutAnchor leadingAnchor() { return anchor(LayoutAttribute::leading); }
  LayoutAnchor trailingAnchor() { return anchor(LayoutAttribute::trailing); }
  LayoutAnchor leftAnchor() { return anchor(LayoutAttribute::left); }
  LayoutAnchor rightAnchor() { return anchor(LayoutAttribute::right); }
  LayoutAnchor topAnchor() { return anchor(LayoutAttribute::top); }
  LayoutAnchor bottomAnchor() { return anchor(LayoutAttribute::bottom); }
  LayoutAnchor widthAnchor() { return anchor(LayoutAttribute::width); }
  LayoutAnchor heightAnchor() { return anchor(LayoutAttribute::height); }
  LayoutAnchor centerXAnchor() { return anchor(LayoutAttribute::centerX); }
  LayoutAnchor centerYAnchor() { return anchor(LayoutAttribute::centerY); }
  LayoutGuide layoutMarginsGuide() { return LayoutGuide(sharedAs<View>()); }
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
  void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
  void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);

  // Touches. Points are in the view's own coordinates. The default hit test answers the deepest
  // visible, interactive view containing the point, front-most first.
  virtual std::shared_ptr<View> hitTest(Point point);
  virtual bool pointInside(Point point) { return bounds_.contains(point); }
  // Window coordinates are those of the top-most view (the window, once the view is in one).
  // Conversions follow each view's transform about its anchor point.
  Point convertToWindow(Point point) const;
  Point convertFromWindow(Point point) const;
  Rect frameInWindow() const;
  Point convertToSuperview(Point point) const;
  Point convertFromSuperview(Point point) const;
  // A point of this view in `other`'s coordinates; both in one tree.
  Point convertPoint(Point point, const View& other) const { return other.convertFromWindow(convertToWindow(point)); }

  // Raw touches, after the touch system has picked the view; by default nothing happens.
  virtual void touchesBegan(const std::vector<Touch>& /*touches*/) {}
  virtual void touchesMoved(const std::vector<Touch>& /*touches*/) {}
  virtual void touchesEnded(const std::vector<Touch>& /*touches*/) {}

  // Drawing of the view's own content, when an image context renders it; the background is
  // already painted. Asking for display only records the area, as nothing draws headlessly.
  virtual void drawRect(DrawingContext& /*context*/, Rect /*rect*/) {}
  void setNeedsDisplay() { lastDisplayRequest_ = bounds_; }
  void setNeedsDisplayInRect(Rect rect) { lastDisplayRequest_ = rect; }
  const std::optional<Rect>& lastDisplayRequest() const { return lastDisplayRequest_; }

  // A recogniser belongs to one view at a time: adding it here takes it from its previous view.
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

  // First responder: only a view in a window can become it.
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const;
  // Makes this view, or the view inside it that is first responder, resign; true when none is
  // left editing.
  bool endEditing(bool force);

  // Animations: the changes happen at once, the animation is logged (AnimationLog) and the
  // completion follows on the next main-queue turn with finished = true.
  using AnimationBlock = std::function<void()>;
  using AnimationCompletion = std::function<void(bool finished)>;
  static void animate(double duration, double delay, AnimationOptions options,
                      const AnimationBlock& animations, AnimationCompletion completion = {});
  static void animate(double duration, const AnimationBlock& animations, AnimationCompletion completion = {});
  // The view system's global switch for animations; any thread may read it, the main queue sets it.
  static bool areAnimationsEnabled();
  static void setAnimationsEnabled(bool enabled);
  static void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                                AnimationOptions options, const AnimationBlock& animations,
                                AnimationCompletion completion = {});
  static void transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                         const AnimationBlock& animations, AnimationCompletion completion = {});

 protected:
  // Told by the window when this view gains or loses first-responder status.
  virtual void firstResponderStatusChanged(bool isFirstResponder);

 private:
  std::shared_ptr<platform::UserActivity> userActivity_;
  friend class ViewController;
  friend class Window;

  // Leaves the superview without telling this view.
  void detachFromSuperview();
  void setOwningViewController(const std::shared_ptr<ViewController>& controller);

  Rect frame_;
  Rect bounds_;
  AffineTransform transform_;
  Point anchorPoint_{0.5, 0.5};
  std::optional<Rect> lastDisplayRequest_;
  bool hidden_ = false;
  double alpha_ = 1;
  std::optional<Color> backgroundColor_;
  std::optional<Color> tintColor_;
  bool userInteractionEnabled_ = true;
  int tag_ = 0;
  std::string accessibilityIdentifier_;
  std::optional<std::string> accessibilityValue_;
  bool accessibilityElement_ = false;
  std::optional<std::string> accessibilityLabel_;
  AccessibilityTraits accessibilityTraits_ = AccessibilityTraits::none;
  bool clipsToBounds_ = false;
  EdgeInsets layoutMargins_{8, 8, 8, 8};
  ContentMode contentMode_ = ContentMode::scaleToFill;
  bool translatesAutoresizingMask_ = true;
  double hugging_[2] = {250, 250};
  double resistance_[2] = {750, 750};
  AutoresizingMask autoresizingMask_ = AutoresizingMask::none;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = true;
  std::shared_ptr<Layer> layer_;
  std::vector<std::shared_ptr<View>> subviews_;
  // Cleared by the superview when it goes, so it never dangles.
  View* superview_ = nullptr;
  std::weak_ptr<ViewController> owningViewController_;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace platform::ui
