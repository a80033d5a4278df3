/*
 * Layout, layer and subview helpers for the kit's views, each working directly on the view it is
 * given. The card backdrop and the inner shadow take the same card colour, so a shadow fades into
 * the card behind it. Shadows are gradient layers sized from the view's bounds at the moment of
 * the call, so the view has to be laid out first.
 */
#include "search_ui/Utils/ViewExtensions.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Nib.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/VisualFormat.h"
#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr int kDarkShadowSystem = 13;

// The dark shade needs both version 13 or later and a dark style; anything else gets the light
// grey. Channels are given out of 255 and divided down to the 0 to 1 range, so 205 becomes about
// 0.8.
ui::Color innerShadowColor(const ui::View& view) {
  if (ui::SystemVersion::isAtLeast(kDarkShadowSystem) &&
      view.traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark) {
    return ui::Color::rgba(65 / 255.0, 70 / 255.0, 77 / 255.0);
  }
  return ui::Color::rgba(205 / 255.0, 205 / 255.0, 205 / 255.0);
}

}  // namespace

// The format names views by their place in the list: the first is "v0", the second "v1", so
// "H:|[v0][v1]|" sets two side by side. Reordering the list changes what the format means.
void addConstraintwithFormate(ui::View& view, const std::string& format,
                              const std::vector<std::shared_ptr<ui::View>>& views) {
  std::map<std::string, std::shared_ptr<ui::View>> named;
  for (std::size_t index = 0; index < views.size(); ++index)
    named["v" + std::to_string(index)] = views[index];
  for (const auto& constraint : ui::VisualFormat::constraints(format, named)) view.addConstraint(constraint);
}

// The nib is looked up by the view's own class name, and the view is handed to it on
// instantiation. Only the first top-level view is answered; a missing nib or an empty first place
// ends the process, so callers never get null.
std::shared_ptr<ui::View> loadNib(const std::shared_ptr<ui::View>& view) {
  const auto nib = ui::Nib::named(view->className());
  const auto views = nib ? nib->instantiate(view) : std::vector<std::shared_ptr<ui::View>>{};
  if (views.empty() || !views.front()) {
    std::fputs("Could not load view from nib file.\n", stderr);
    std::abort();
  }
  return views.front();
}

// Both views must already share an ancestor, or one must hold the other, before the constraints
// are activated.
void pin(ui::View& view, ui::View& to) {
  ui::LayoutConstraint::activate({
      view.leadingAnchor().constraintEqualTo(to.leadingAnchor()),
      view.trailingAnchor().constraintEqualTo(to.trailingAnchor()),
      view.topAnchor().constraintEqualTo(to.topAnchor()),
      view.bottomAnchor().constraintEqualTo(to.bottomAnchor()),
  });
}

void insertCardBackdrop(ui::View& view, double cornerRadius) {
  auto card = std::make_shared<ui::View>();
  card->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  card->layer().cornerRadius = cornerRadius;
  // Index 0 puts the card behind the subviews already there, and it has to be in the view before
  // pin ties their edges together.
  view.insertSubview(card, 0);
  pin(*card, view);
}

void addInnerShadow(ui::View& view, const std::vector<ShadowEdge>& to, double radius) {
  const auto shadowColor = innerShadowColor(view);
  const auto card = ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor();
  // Read once, so the strips keep this size when the view is resized later.
  const ui::Rect bounds = view.bounds();
  for (const auto edge : to) {
    auto gradient = std::make_shared<ui::GradientLayer>();
    // The first colour sits at startPoint, which each case puts on the outer edge, so the shadow
    // fades inwards to the card colour.
    gradient->colors = {shadowColor, card};
    gradient->shadowRadius = radius;
    switch (edge) {
      case ShadowEdge::top:
        gradient->startPoint = {0.5, 0};
        gradient->endPoint = {0.5, 1};
        gradient->frame = {0, 0, bounds.width(), radius};
        break;
      case ShadowEdge::left:
        gradient->startPoint = {0, 0.5};
        gradient->endPoint = {1, 0.5};
        gradient->frame = {0, 0, radius, bounds.height()};
        break;
      case ShadowEdge::bottom:
        gradient->startPoint = {0.5, 1};
        gradient->endPoint = {0.5, 0};
        // The strip is moved in by its own thickness: a view 100 high with radius 4 gets it from
        // 96 to 100. The right edge does the same with the width.
        gradient->frame = {0, bounds.height() - radius, bounds.width(), radius};
        break;
      case ShadowEdge::right:
        gradient->startPoint = {1, 0.5};
        gradient->endPoint = {0, 0.5};
        gradient->frame = {bounds.width() - radius, 0, radius, bounds.height()};
        break;
      case ShadowEdge::none:
        break;
    }
    view.layer().addSublayer(gradient);
  }
}

void addSeparatorShadow(ui::View& strip, double radius) {
  // For a double, min() is the smallest positive normal value and not the lowest one, so the strip
  // is ordered just above siblings at 0.
  strip.layer().zPosition = std::numeric_limits<double>::min();
  addInnerShadow(strip, {ShadowEdge::top}, radius);
}

void removeAllSublayers(ui::View& view) {
  // The loop runs over a copy of the list, because each removal changes the layer's own.
  const auto sublayers = view.layer().sublayers();
  for (const auto& sublayer : sublayers) sublayer->removeFromSuperlayer();
}

// Frames are set directly, with no spacing, and x, width and height are kept. Heights 40, 30
// (hidden) and 20 put the visible views at 0 and 40 and answer 60, the total height used.
double placeOneUnderAnother(ui::StackView& stack) {
  double top = 0;
  for (const auto& view : stack.arrangedSubviews()) {
    if (view->isHidden()) continue;
    const ui::Rect frame = view->frame();
    view->setFrame({frame.minX(), top, frame.width(), frame.height()});
    top += frame.height();
  }
  return top;
}

void removeImageSubviews(ui::View& view) {
  // Copied for the same reason as in removeAllSublayers. Only direct subviews are looked at, so
  // images nested deeper stay.
  const auto subviews = view.subviews();
  for (const auto& subview : subviews) {
    if (std::dynamic_pointer_cast<ui::ImageView>(subview)) subview->removeFromSuperview();
  }
}

void shadow(ui::View& view, bool scale) { shadow(view, ui::Color::darkGray(), 0.3, {2, 2}, 2, scale); }

void shadow(ui::View& view, const ui::Color& color, double opacity, ui::Size offSet, double radius, bool) {
  auto& layer = view.layer();
  // A layer that clips to its bounds would cut off the shadow, which is drawn outside them.
  layer.masksToBounds = false;
  layer.shadowColor = color;
  layer.shadowOpacity = opacity;
  layer.shadowOffset = offSet;
  layer.shadowRadius = radius;
}

}  // namespace searchkit
