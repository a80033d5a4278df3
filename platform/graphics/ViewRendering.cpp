/*
 * Paints a view tree into a bitmap context by walking it from back to front. `screenshot` makes
 * the context and calls `drawViewHierarchy`, which maps the root's bounds onto the target
 * rectangle and enters `drawTree`. That method draws one view through `drawContent`, then moves
 * the origin for each subview and calls itself. The context's state is shared along the whole
 * walk, so each change of origin or clip sits between a `save` and its `restore`.
 */
#include "platform/graphics/ViewRendering.h"

#include <algorithm>

#include "platform/graphics/ImageContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"

namespace platform::graphics {
namespace {

// Views this faint take no touches and show nothing.
constexpr double kInvisibleAlpha = 0.01;

// Where a picture of `content` points lands in `bounds` under the content mode.
ui::Rect placed(ui::Size content, ui::Rect bounds, ui::ContentMode mode) {
  if (content.width <= 0 || content.height <= 0) return {};
  // A 100 × 50 picture in 200 × 200 bounds has the ratios 2 and 4: fit gives 200 × 100 with its
  // top at 50, fill gives 400 × 200 with its left edge at -100.
  const double fit = std::min(bounds.width() / content.width, bounds.height() / content.height);
  const double fill = std::max(bounds.width() / content.width, bounds.height() / content.height);
  double factor = 1;
  switch (mode) {
    case ui::ContentMode::scaleToFill:
      return bounds;
    case ui::ContentMode::scaleAspectFit:
      factor = fit;
      break;
    case ui::ContentMode::scaleAspectFill:
      factor = fill;
      break;
    // The other modes keep the picture at its own size, centred.
    default:
      break;
  }
  const ui::Size size{content.width * factor, content.height * factor};
  return {bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
}

void drawPicture(ui::View& view, const ui::Image& image, ImageContext& context) {
  const ui::Rect part = view.layer().contentsRect;
  // The contents rectangle is in fractions of the image: with a part 0.5 wide and 1 high, an 80 ×
  // 40 image is placed as a 40 × 40 one.
  const ui::Size shown{image.size().width * part.width(), image.size().height * part.height()};
  context.save();
  // Aspect fill and unscaled pictures can reach past the bounds, so this clip applies even when
  // the view itself does not clip.
  context.clipToRect(view.bounds());
  context.drawImage(image, part, placed(shown, view.bounds(), view.contentMode()));
  context.restore();
}

// Offsets add up through the recursion: a layer at x 5 inside one at x 10 draws at 15. A sublayer
// that is no shape paints nothing but still moves its own sublayers, and a hidden one takes its
// whole subtree with it.
void drawShapeLayers(const ui::Layer& layer, ImageContext& context) {
  for (const auto& sublayer : layer.sublayers()) {
    if (sublayer->hidden) continue;
    context.save();
    context.translate(sublayer->frame.minX(), sublayer->frame.minY());
    if (const auto* shape = dynamic_cast<const ui::ShapeLayer*>(sublayer.get()); shape && shape->path) {
      if (shape->fillColor) context.fillPath(*shape->path, *shape->fillColor, shape->fillRule);
      if (shape->strokeColor && shape->lineWidth > 0) {
        context.strokePath(*shape->path, *shape->strokeColor, shape->lineWidth, shape->lineCap, shape->lineJoin);
      }
    }
    drawShapeLayers(*sublayer, context);
    context.restore();
  }
}

void drawContent(ui::View& view, ImageContext& context) {
  const ui::Layer& layer = view.layer();
  // The order here is the stacking order: the view's colour, the layer's colour, pictures, the
  // view's own drawing, shape layers.
  for (const auto& color : {view.backgroundColor(), layer.backgroundColor}) {
    if (!color) continue;
    if (layer.cornerRadius > 0) {
      context.fillPath(ui::BezierPath::withRoundedRect(view.bounds(), layer.cornerRadius), *color,
                       ui::FillRule::nonZero);
    } else {
      context.fillRect(view.bounds(), *color);
    }
  }
  if (const auto* imageView = dynamic_cast<const ui::ImageView*>(&view); imageView && imageView->image()) {
    drawPicture(view, *imageView->image(), context);
  }
  if (const auto* button = dynamic_cast<const ui::Button*>(&view); button && button->currentImage()) {
    drawPicture(view, *button->currentImage(), context);
  }
  view.drawRect(context, view.bounds());
  drawShapeLayers(layer, context);
}

void drawTree(ui::View& view, ImageContext& context) {
  if (view.isHidden() || view.alpha() < kInvisibleAlpha) return;
  const bool faded = view.alpha() < 1;
  // The view and its subviews fade as one group; fading each separately would let overlapping ones
  // show through each other.
  if (faded) context.beginTransparencyLayer(view.alpha());
  context.save();
  // Set before the content and undone only after the last subview, so it cuts both.
  if (view.clipsToBounds() || view.layer().masksToBounds) context.clipToRect(view.bounds());
  drawContent(view, context);
  for (const auto& subview : view.subviews()) {
    context.save();
    // A point of the subview lands at its position plus its transformed offset from the anchor.
    const ui::Point position = subview->position();
    const ui::Rect bounds = subview->bounds();
    const ui::Point anchor = subview->anchorPoint();
    context.translate(position.x, position.y);
    context.concatTransform(subview->transform());
    // With position (50, 50), bounds of 20 × 10 at the origin, anchor (0.5, 0.5) and no transform,
    // the top left corner lands at (40, 45). The transform sits between the two moves, so it turns
    // and scales about the anchor.
    context.translate(-bounds.minX() - anchor.x * bounds.width(), -bounds.minY() - anchor.y * bounds.height());
    drawTree(*subview, context);
    context.restore();
  }
  context.restore();
  if (faded) context.endTransparencyLayer();
}

}  // namespace

void ViewRendering::drawViewHierarchy(ui::View& view, ImageContext& context, ui::Rect rect) {
  const ui::Rect bounds = view.bounds();
  // The scale below divides by these sides.
  if (bounds.isEmpty()) return;
  context.save();
  context.translate(rect.minX(), rect.minY());
  context.scaleBy(rect.width() / bounds.width(), rect.height() / bounds.height());
  // The root's own position and transform play no part: only its bounds are mapped onto `rect`.
  context.translate(-bounds.minX(), -bounds.minY());
  drawTree(view, context);
  context.restore();
}

std::shared_ptr<const ui::Image> ViewRendering::screenshot(ui::Window& window, double scale) {
  ImageContext context(window.bounds().size, true, scale);
  drawViewHierarchy(window, context, {{0, 0}, window.bounds().size});
  return context.image();
}

}  // namespace platform::graphics
