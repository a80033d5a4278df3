/*
 * Draws shapes and images into an in-memory Cairo bitmap and reads it back as straight RGBA or a
 * PNG image. The constructor scales the drawing context once, so callers work in points while the
 * surface holds pixels. Fills and strokes build a path, set the colour and let Cairo consume the
 * path; images are first copied into a temporary surface. Saves and transparency layers share
 * Cairo's one state stack, so they must nest properly.
 */
#include "platform/graphics/ImageContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/foundation/LazyLibrary.h"
#include "platform/ui/Image.h"

namespace platform::graphics {
namespace {

// Cairo, opened when the first image context is made: it brings a font and window-system stack
// that a start, which draws nothing, should not load.
// clang-format off
#define KEYVANT_CAIRO_FUNCTIONS(F) \
  F(arc) F(arc_negative) F(clip) F(close_path) F(create) F(curve_to) F(destroy) F(fill) \
  F(get_current_point) F(get_source) F(has_current_point) F(image_surface_create) F(image_surface_get_data) \
  F(image_surface_get_height) F(image_surface_get_stride) F(image_surface_get_width) F(line_to) \
  F(matrix_init) F(move_to) F(new_path) F(new_sub_path) F(paint) F(paint_with_alpha) F(pattern_set_extend) \
  F(pattern_set_filter) F(pop_group_to_source) F(push_group) F(rectangle) F(restore) F(save) F(scale) \
  F(set_fill_rule) F(set_line_cap) F(set_line_join) F(set_line_width) F(set_source_rgb) F(set_source_rgba) \
  F(set_source_surface) F(stroke) F(surface_destroy) F(surface_flush) F(surface_mark_dirty) F(transform) \
  F(translate)
// clang-format on

struct CairoFunctions {
#define KEYVANT_CAIRO_MEMBER(name) decltype(&::cairo_##name) name = nullptr;
  KEYVANT_CAIRO_FUNCTIONS(KEYVANT_CAIRO_MEMBER)
#undef KEYVANT_CAIRO_MEMBER
};

const CairoFunctions& cairo() {
  static const CairoFunctions functions = [] {
    // The major version is the interface cairo.h describes.
    static const LazyLibrary library("libcairo.so.2");
    CairoFunctions loaded;
// F(arc) becomes loaded.arc, looked up as "cairo_arc" and typed from cairo.h. A function can be
// called through cairo() only once its name is in the list above.
#define KEYVANT_CAIRO_LOAD(name) loaded.name = library.function<decltype(::cairo_##name)>("cairo_" #name);
    KEYVANT_CAIRO_FUNCTIONS(KEYVANT_CAIRO_LOAD)
#undef KEYVANT_CAIRO_LOAD
    return loaded;
  }();
  return functions;
}

// Rounds to the nearest pixel, so 10.5 points at scale 3 (31.5) give 32; a negative size gives 0.
int pixelsFor(double points, double scale) {
  return std::max(0, static_cast<int>(std::lround(points * scale)));
}

void setColor(cairo_t* cr, const ui::Color& color) {
  const auto c = color.components();
  cairo().set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

void addRoundedRect(cairo_t* cr, ui::Rect r, double radius) {
  // The corners may not overlap: a 100 by 20 rectangle asked for radius 30 gets 10, which makes
  // its short ends half circles.
  radius = std::min({radius, r.width() / 2, r.height() / 2});
  constexpr double kQuarter = std::numbers::pi / 2;
  cairo().new_sub_path(cr);
  // Cairo joins each arc to the end of the one before with a straight line, which draws the sides,
  // so the corners must stay in this clockwise order; close_path adds the top side.
  cairo().arc(cr, r.maxX() - radius, r.minY() + radius, radius, -kQuarter, 0);
  cairo().arc(cr, r.maxX() - radius, r.maxY() - radius, radius, 0, kQuarter);
  cairo().arc(cr, r.minX() + radius, r.maxY() - radius, radius, kQuarter, 2 * kQuarter);
  cairo().arc(cr, r.minX() + radius, r.minY() + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo().close_path(cr);
}

void addPath(cairo_t* cr, const ui::BezierPath& path) {
  cairo().new_path(cr);
  switch (path.kind) {
    case ui::BezierPath::Kind::rect:
      cairo().rectangle(cr, path.rect.minX(), path.rect.minY(), path.rect.width(), path.rect.height());
      return;
    case ui::BezierPath::Kind::roundedRect:
      addRoundedRect(cr, path.rect, path.cornerRadius);
      return;
    case ui::BezierPath::Kind::arc:
      // The platform's angles run clockwise on screen, as cairo's positive ones do.
      if (path.clockwise) {
        // arc adds full turns to the end angle until it passes the start, and arc_negative
        // subtracts them: from 0 to a quarter turn, this draws a quarter circle and the other
        // branch three quarters.
        cairo().arc(cr, path.center.x, path.center.y, path.radius, path.startAngle, path.endAngle);
      } else {
        cairo().arc_negative(cr, path.center.x, path.center.y, path.radius, path.startAngle, path.endAngle);
      }
      return;
    case ui::BezierPath::Kind::elements:
      break;
  }
  for (const auto& element : path.elements) {
    switch (element.type) {
      case ui::PathElement::Type::moveTo:
        cairo().move_to(cr, element.point.x, element.point.y);
        break;
      case ui::PathElement::Type::lineTo:
        cairo().line_to(cr, element.point.x, element.point.y);
        break;
      case ui::PathElement::Type::quadCurveTo: {
        double x0 = element.point.x;
        double y0 = element.point.y;
        // Cairo reports 0,0 when there is no current point; the curve's own end point stands in as
        // its start instead.
        if (cairo().has_current_point(cr)) cairo().get_current_point(cr, &x0, &y0);
        // The quadratic curve as the cubic with the same shape.
        const auto& c = element.control;
        const auto& p = element.point;
        // Each cubic control point lies two thirds of the way from an end to the quadratic's
        // control: for x from 0 to 12 with control 9, they are 6 and 10.
        cairo().curve_to(cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0),
                         p.x + 2.0 / 3 * (c.x - p.x), p.y + 2.0 / 3 * (c.y - p.y), p.x, p.y);
        break;
      }
      case ui::PathElement::Type::close:
        cairo().close_path(cr);
        break;
    }
  }
}

cairo_line_cap_t cairoCap(ui::LineCap cap) {
  switch (cap) {
    case ui::LineCap::round:
      return CAIRO_LINE_CAP_ROUND;
    case ui::LineCap::square:
      return CAIRO_LINE_CAP_SQUARE;
    case ui::LineCap::butt:
      break;
  }
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(ui::LineJoin join) {
  switch (join) {
    case ui::LineJoin::round:
      return CAIRO_LINE_JOIN_ROUND;
    case ui::LineJoin::bevel:
      return CAIRO_LINE_JOIN_BEVEL;
    case ui::LineJoin::miter:
      break;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// Cairo keeps premultiplied native-endian ARGB words.
cairo_surface_t* surfaceFrom(const images::RGBAPixels& pixels) {
  cairo_surface_t* surface = cairo().image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.width),
                                                          static_cast<int>(pixels.height));
  cairo().surface_flush(surface);
  unsigned char* data = cairo().image_surface_get_data(surface);
  const int stride = cairo().image_surface_get_stride(surface);
  for (std::uint32_t y = 0; y < pixels.height; ++y) {
    // Cairo chooses the stride, in bytes, so a row's start is found from it and not from the
    // width.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (std::uint32_t x = 0; x < pixels.width; ++x) {
      const auto p = pixels.pixel(x, y);
      const std::uint32_t a = p[3];
      // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 100, and at alpha 255
      // stays 200.
      const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  // Tells Cairo the pixels were changed directly, so that it uses nothing it cached before.
  cairo().surface_mark_dirty(surface);
  return surface;
}

}  // namespace

struct ImageContext::Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;

  ~Cairo() {
    // The context holds its own reference to the surface, so both must be released. Cairo accepts
    // null in both calls, which covers a constructor that throws early.
    cairo().destroy(cr);
    cairo().surface_destroy(surface);
  }
};

ImageContext::ImageContext(ui::Size size, bool opaque, double scale)
    : cairo_(std::make_unique<Cairo>()), size_(size), scale_(scale) {
  cairo_->surface = cairo().image_surface_create(CAIRO_FORMAT_ARGB32, pixelsFor(size.width, scale),
                                                 pixelsFor(size.height, scale));
  cairo_->cr = cairo().create(cairo_->surface);
  // A new Cairo image surface is all zeros, which is transparent, so only the opaque case needs
  // painting.
  if (opaque) {
    cairo().set_source_rgb(cairo_->cr, 0, 0, 0);
    cairo().paint(cairo_->cr);
  }
  cairo().scale(cairo_->cr, scale, scale);
}

ImageContext::~ImageContext() = default;

void ImageContext::save() { cairo().save(cairo_->cr); }

// Needs an earlier save: an unmatched restore puts the Cairo context in an error state, where
// later drawing does nothing.
void ImageContext::restore() { cairo().restore(cairo_->cr); }

// The new transform applies to coordinates before those already in force, so the scale from points
// to pixels stays outermost.
void ImageContext::concatTransform(const ui::AffineTransform& t) {
  cairo_matrix_t matrix;
  cairo().matrix_init(&matrix, t.a, t.b, t.c, t.d, t.tx, t.ty);
  cairo().transform(cairo_->cr, &matrix);
}

void ImageContext::translate(double x, double y) { cairo().translate(cairo_->cr, x, y); }

void ImageContext::scaleBy(double sx, double sy) {
  // A zero factor would leave a matrix that cannot be inverted, and Cairo would then refuse all
  // later drawing; such a call leaves the scale unchanged.
  if (sx != 0 && sy != 0) cairo().scale(cairo_->cr, sx, sy);
}

void ImageContext::clipToRect(ui::Rect rect) {
  // Drops any leftover path, which would otherwise join the clip. Cairo intersects clips, so this
  // can only narrow the current one.
  cairo().new_path(cairo_->cr);
  cairo().rectangle(cairo_->cr, rect.minX(), rect.minY(), rect.width(), rect.height());
  cairo().clip(cairo_->cr);
}

// Drawing goes to a separate transparent surface until the layer ends, so two overlapping shapes
// at alpha 0.5 fade once, together, and show no darker overlap. push_group also saves the state:
// saves made inside the layer must be restored before it ends.
void ImageContext::beginTransparencyLayer(double alpha) {
  layerAlphas_.push_back(alpha);
  cairo().push_group(cairo_->cr);
}

void ImageContext::endTransparencyLayer() {
  if (layerAlphas_.empty()) return;
  // Popping restores the state from before the layer and makes the layer the source, so it must
  // come before the paint.
  cairo().pop_group_to_source(cairo_->cr);
  cairo().paint_with_alpha(cairo_->cr, layerAlphas_.back());
  layerAlphas_.pop_back();
}

void ImageContext::fillRect(ui::Rect rect, const ui::Color& color) {
  fillPath(ui::BezierPath::withRect(rect), color, ui::FillRule::nonZero);
}

void ImageContext::fillPath(const ui::BezierPath& path, const ui::Color& color, ui::FillRule rule) {
  cairo_t* cr = cairo_->cr;
  addPath(cr, path);
  setColor(cr, color);
  // Set on each fill because the rule stays in Cairo's state. For a square inside another drawn in
  // the same direction, even-odd leaves a hole and winding fills it.
  cairo().set_fill_rule(cr,
                        rule == ui::FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  cairo().fill(cr);
}

void ImageContext::strokePath(const ui::BezierPath& path, const ui::Color& color, double lineWidth,
                              ui::LineCap cap, ui::LineJoin join) {
  cairo_t* cr = cairo_->cr;
  addPath(cr, path);
  setColor(cr, color);
  // The width is in points and goes through the current transform: 2 at scale 3 covers 6 pixels,
  // half on each side of the path.
  cairo().set_line_width(cr, lineWidth);
  cairo().set_line_cap(cr, cairoCap(cap));
  cairo().set_line_join(cr, cairoJoin(join));
  cairo().stroke(cr);
}

void ImageContext::drawImage(const ui::Image& image, ui::Rect rect) { drawImage(image, {0, 0, 1, 1}, rect); }

void ImageContext::drawImage(const ui::Image& image, ui::Rect unitRect, ui::Rect rect) {
  const auto pixels = images::RGBAPixels::of(image);
  // Must precede the divisions by partWidth and partHeight below.
  if (!pixels || rect.isEmpty() || unitRect.isEmpty()) return;
  cairo_t* cr = cairo_->cr;
  cairo_surface_t* source = surfaceFrom(*pixels);
  cairo().save(cr);
  cairo().new_path(cr);
  cairo().rectangle(cr, rect.minX(), rect.minY(), rect.width(), rect.height());
  cairo().clip(cr);
  // Source pixels of the chosen part, stretched over the rectangle.
  const double partWidth = unitRect.width() * pixels->width;
  // For a 100 by 50 pixel image, a unitRect of {0.5, 0, 0.5, 1} and a 25 by 25 rect, the part is
  // 50 by 50, the scale 0.5 and the source offset -50, so column 50 lands on the left edge.
  const double partHeight = unitRect.height() * pixels->height;
  cairo().translate(cr, rect.minX(), rect.minY());
  cairo().scale(cr, rect.width() / partWidth, rect.height() / partHeight);
  // Cairo fixes a source to the transform in force when it is set, so this has to follow the
  // translate and scale.
  cairo().set_source_surface(cr, source, -unitRect.minX() * pixels->width, -unitRect.minY() * pixels->height);
  // Repeats the border pixels, so filtering does not blend the edges with transparency. It applies
  // to the pattern just set, not to later sources.
  cairo().pattern_set_extend(cairo().get_source(cr), CAIRO_EXTEND_PAD);
  // Enlarged pixels stay square (a pixellated picture keeps its blocks); reduced ones are blended.
  const bool enlarged = rect.width() * scale_ >= partWidth && rect.height() * scale_ >= partHeight;
  cairo().pattern_set_filter(cairo().get_source(cr), enlarged ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo().paint(cr);
  cairo().restore(cr);
  // Releases the reference from surfaceFrom; the pattern held its own.
  cairo().surface_destroy(source);
}

images::RGBAPixels ImageContext::pixels() const {
  cairo().surface_flush(cairo_->surface);
  images::RGBAPixels out;
  out.width = static_cast<std::uint32_t>(cairo().image_surface_get_width(cairo_->surface));
  out.height = static_cast<std::uint32_t>(cairo().image_surface_get_height(cairo_->surface));
  // Written in place: a screen holds millions of pixels, and growing the vector by each cost more
  // than converting it.
  out.bytes.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  auto* pixel = out.bytes.data();
  const unsigned char* data = cairo().image_surface_get_data(cairo_->surface);
  const int stride = cairo().image_surface_get_stride(cairo_->surface);
  for (std::uint32_t y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (std::uint32_t x = 0; x < out.width; ++x) {
      const std::uint32_t word = row[x];
      const std::uint32_t a = word >> 24;
      // Undoes the premultiplying, with rounding: 100 at alpha 128 gives 199, so a 200 stored that
      // way comes back one lower. Alpha 0 has no colour to recover and gives 0.
      const auto straight = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
      };
      *pixel++ = straight((word >> 16) & 0xff);
      *pixel++ = straight((word >> 8) & 0xff);
      *pixel++ = straight(word & 0xff);
      *pixel++ = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

std::shared_ptr<const ui::Image> ImageContext::image() const {
  const auto drawn = pixels();
  // A PNG cannot have a side of 0 pixels, so an empty drawing takes another route.
  if (drawn.width == 0 || drawn.height == 0) return ui::Image::bitmap(size_, scale_);
  return ui::Image::fromData(drawn.encodePNG(), size_, scale_);
}

}  // namespace platform::graphics
