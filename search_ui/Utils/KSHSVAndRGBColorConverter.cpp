/*
 * Recolours bundled icons to the theme's hue through a colour lookup cube and keeps the results.
 * An icon is decoded to pixels, passed through the cube's filter and encoded again as PNG. Slots
 * are filled ahead by a low-priority task or by the first reader, both through fill, so that they
 * settle on the same image. One mutex guards the slots and the kept filter, and it is held only to
 * look or to store, never while an icon or a cube is being built.
 */
#include "search_ui/Utils/KSHSVAndRGBColorConverter.h"

#include <algorithm>
#include <cmath>

#include "platform/images/ColorCubeFilter.h"
#include "platform/images/RGBAPixels.h"
#include "platform/ui/Color.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Slot = KSHSVAndRGBColorConverter::Slot;

// A cube of this size has 64 × 64 × 64 × 4 = 1,048,576 floats, about 4 MB, which is why only one
// is kept and why it isn't built under the lock.
constexpr std::size_t kCubeDimension = 64;
constexpr float kIconHueRange = 60;
constexpr float kIconCentreHue = 205;
constexpr double kThemeDarkening = -30;
// Hues computed from grid colours land a rounding error away from band edges they sit on.
constexpr double kHueEdgeTolerance = 1e-9;

const char* imageName(Slot slot) {
  switch (slot) {
    case Slot::contacts:
      return "searchsdk-helpa-contacts";
    case Slot::accounts:
      return "searchsdk-helpa-accounts";
    case Slot::knowledgeBase:
      return "searchsdk-helpa-knowledge";
    case Slot::request:
      return "searchsdk-helpa-request";
    case Slot::lorra:
      return "searchsdk-lorra";
    case Slot::jabbroGroup:
      break;
  }
  // The group icon's case leaves the switch to end here, so that every path returns a name.
  return "searchsdk-jabbro-group";
}

// The hue of the darkened theme colour; absent when the colour has no red, green and blue.
std::optional<float> themeTargetHue() {
  const auto darkened = adjust(ThemeService::sharedInstance().theme()->searchKitThemeColor(), kThemeDarkening);
  if (!darkened) return std::nullopt;
  const auto hsb = darkened->hsbComponents();
  if (!hsb) return std::nullopt;
  // This hue is a fraction of the colour circle, 0.5 for 180°, while the icon band's range and
  // centre are in degrees.
  return static_cast<float>(hsb->hue);
}

// A missing icon gives null, and a missing target hue gives the icon in its own colours, so
// callers need no check of their own.
KSHSVAndRGBColorConverter::ImagePtr tinted(Slot slot, std::optional<float> targetHue) {
  auto image = ui::Image::named(imageName(slot), KeloSearchKit::frameworkBundle());
  if (!image || !targetHue) return image;
  return KSHSVAndRGBColorConverter::getHSVConvertedImageFor(image, kIconHueRange, kIconCentreHue, *targetHue);
}

}  // namespace

KSHSVAndRGBColorConverter& KSHSVAndRGBColorConverter::sharedInstance() {
  // Built on first use; the language makes this happen once even when two threads arrive together.
  static KSHSVAndRGBColorConverter converter;
  return converter;
}

void KSHSVAndRGBColorConverter::createRequeredThemeResultImageObjects() {
  // The colour is taken here, on the caller's queue, not read by the task off the main queue.
  runLowPriorityAsyncTask([hue = themeTargetHue()] {
    auto& converter = sharedInstance();
    for (const auto slot : {Slot::accounts, Slot::contacts, Slot::request, Slot::knowledgeBase, Slot::jabbroGroup,
                            Slot::lorra})
      converter.fill(slot, hue);
  });
}

void KSHSVAndRGBColorConverter::recreateResultSetImages() {
  auto& converter = sharedInstance();
  // Read once for all six, so the icons match and share one cube. Unlike fill, store replaces an
  // icon that is already there.
  const auto hue = themeTargetHue();
  for (const auto slot :
       {Slot::accounts, Slot::contacts, Slot::knowledgeBase, Slot::request, Slot::lorra, Slot::jabbroGroup})
    converter.store(slot, tinted(slot, hue));
}

// Passes by the slots but still uses the kept filter, so once an icon has been made in the same
// theme hue only the pixel work is left.
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::createHSVColorConvertedImageFor(
    const std::string& name) {
  auto image = ui::Image::named(name, KeloSearchKit::frameworkBundle());
  const auto hue = themeTargetHue();
  if (!image || !hue) return image;
  return getHSVConvertedImageFor(image, kIconHueRange, kIconCentreHue, *hue);
}

// The inner scope must end before fill is called: fill locks the same mutex, which is not
// recursive, and would otherwise deadlock.
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::slot(Slot which) {
  {
    std::lock_guard lock(mutex_);
    if (const auto& kept = slots_[static_cast<std::size_t>(which)]) return kept;
  }
  return fill(which, themeTargetHue());
}

// Two threads may both find the slot empty and both build the icon. The first to store wins, and
// the other drops its own copy and returns the stored one, so both callers hold the same image.
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::fill(Slot which, std::optional<float> targetHue) {
  {
    std::lock_guard lock(mutex_);
    if (const auto& kept = slots_[static_cast<std::size_t>(which)]) return kept;
  }
  // Built outside the lock; a slot filled meanwhile, or rebuilt, keeps what it has.
  auto image = tinted(which, targetHue);
  std::lock_guard lock(mutex_);
  auto& kept = slots_[static_cast<std::size_t>(which)];
  if (!kept) kept = std::move(image);
  // The pointer is copied out before the lock is released, so a store on another thread can't
  // change it halfway.
  return kept;
}

// Storing null empties the slot, and the next read builds the icon afresh in the theme colour of
// that moment.
void KSHSVAndRGBColorConverter::store(Slot which, ImagePtr image) {
  std::lock_guard lock(mutex_);
  slots_[static_cast<std::size_t>(which)] = std::move(image);
}

void KSHSVAndRGBColorConverter::reset() {
  std::lock_guard lock(mutex_);
  slots_ = {};
  // Clearing the filter is enough, since its key is compared only when a filter is there.
  filter_ = nullptr;
}

KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::HelpaContactsImage() { return slot(Slot::contacts); }
void KSHSVAndRGBColorConverter::setHelpaContactsImage(ImagePtr image) { store(Slot::contacts, std::move(image)); }
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::HelpaAccountsImage() { return slot(Slot::accounts); }
void KSHSVAndRGBColorConverter::setHelpaAccountsImage(ImagePtr image) { store(Slot::accounts, std::move(image)); }
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::HelpaKnowlegeBaseImage() {
  return slot(Slot::knowledgeBase);
}
void KSHSVAndRGBColorConverter::setHelpaKnowlegeBaseImage(ImagePtr image) {
  store(Slot::knowledgeBase, std::move(image));
}
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::HelpaRequestImage() { return slot(Slot::request); }
void KSHSVAndRGBColorConverter::setHelpaRequestImage(ImagePtr image) { store(Slot::request, std::move(image)); }
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::LorraResultImage() { return slot(Slot::lorra); }
void KSHSVAndRGBColorConverter::setLorraResultImage(ImagePtr image) { store(Slot::lorra, std::move(image)); }
KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::jabbroResultImage() {
  return slot(Slot::jabbroGroup);
}
void KSHSVAndRGBColorConverter::setJabbroResultImage(ImagePtr image) { store(Slot::jabbroGroup, std::move(image)); }

KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::getColorConvertedHSVImageFor(int helpaModule) {
  switch (helpaModule) {
    case 2:
      return HelpaKnowlegeBaseImage();
    case 3:
      return HelpaContactsImage();
    case 4:
      return HelpaAccountsImage();
    default:
      return HelpaRequestImage();
  }
}

// The largest channel is c, the middle one x, and m lifts all three to the wanted brightness. For
// h 3.5, s 0.5, v 0.8: c is 0.4, x is 0.2 and m is 0.4, which gives (0.4, 0.6, 0.8).
std::array<float, 3> KSHSVAndRGBColorConverter::HSVtoRGB(float h, float s, float v) {
  const float c = s * v;
  const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
  const float m = v - c;
  // Stays at zero for h outside [0, 6), so all three channels come out as m: a grey, or black at
  // full saturation.
  std::array<float, 3> rgb{0, 0, 0};
  if (h >= 0 && h < 1) {
    rgb = {c, x, 0};
  } else if (h >= 1 && h < 2) {
    rgb = {x, c, 0};
  } else if (h >= 2 && h < 3) {
    rgb = {0, c, x};
  } else if (h >= 3 && h < 4) {
    rgb = {0, x, c};
  } else if (h >= 4 && h < 5) {
    rgb = {x, 0, c};
  } else if (h >= 5 && h < 6) {
    rgb = {c, 0, x};
  }
  return {rgb[0] + m, rgb[1] + m, rgb[2] + m};
}

std::vector<float> KSHSVAndRGBColorConverter::colorCube(float hueRange, float defaultHue, float targetHue) {
  // Band edges as fractions of the circle: 60 around 205 gives 175° to 235°, or about 0.486 to
  // 0.653.
  const double low = (defaultHue - hueRange / 2) / 360.0;
  const double high = (defaultHue + hueRange / 2) / 360.0;
  // A target of exactly red would push half of the band below 0 or past 6, where HSVtoRGB gives
  // grey. The whole band takes the one red hue instead.
  const bool toRed = targetHue == 0 || targetHue == 1;
  // Hues keep their distance from the centre. With centre 205° and target 0.1 (36°) the shift is
  // about 0.469, so 190° (0.528) becomes 0.058, sector value 0.35, which is 21°: still 15° below
  // the centre.
  const double shift = defaultHue / 360.0 - targetHue;
  // Written in place: growing the vector entry by entry cost more than the colours.
  std::vector<float> cube(kCubeDimension * kCubeDimension * kCubeDimension * 4);
  auto entry = cube.begin();
  // Red runs fastest, then green, then blue, so the entry for r, g, b starts at 4 × (r + 64g +
  // 4096b): 516 for r 1, g 2, b 0. Changing the nesting would swap colours in the cube.
  for (std::size_t b = 0; b < kCubeDimension; ++b) {
    for (std::size_t g = 0; g < kCubeDimension; ++g) {
      for (std::size_t r = 0; r < kCubeDimension; ++r) {
        const double red = double(r) / kCubeDimension, green = double(g) / kCubeDimension,
                     blue = double(b) / kCubeDimension;
        const auto hsb = *ui::Color::rgba(red, green, blue).hsbComponents();
        std::array<float, 3> colour{float(red), float(green), float(blue)};
        if (hsb.hue >= low - kHueEdgeTolerance && hsb.hue <= high + kHueEdgeTolerance) {
          const float sector = toRed ? 0.0f : static_cast<float>((hsb.hue - shift) * 6);
          colour = HSVtoRGB(sector, float(hsb.saturation), float(hsb.brightness));
        }
        entry = std::copy(colour.begin(), colour.end(), entry);
        *entry++ = 1.0f;
      }
    }
  }
  return cube;
}

std::shared_ptr<const platform::images::ColorCubeFilter> KSHSVAndRGBColorConverter::cubeFilter(
    float hueRange, float defaultHue, float targetHue) {
  const std::array<float, 3> key{hueRange, defaultHue, targetHue};
  {
    std::lock_guard lock(mutex_);
    // The three floats must match exactly. A new theme hue therefore misses, and its filter
    // replaces the kept one.
    if (filter_ && filterKey_ == key) return filter_;
  }
  // Made outside the lock, so that main-queue reads of the slots never wait for a cube.
  auto filter = std::make_shared<const platform::images::ColorCubeFilter>(
      kCubeDimension, colorCube(hueRange, defaultHue, targetHue));
  std::lock_guard lock(mutex_);
  // Key and filter change under one lock, so a reader never pairs a key with another key's filter.
  // When two threads build at once the last stays kept, while each returns the filter it asked
  // for.
  filterKey_ = key;
  filter_ = filter;
  return filter;
}

KSHSVAndRGBColorConverter::ImagePtr KSHSVAndRGBColorConverter::getHSVConvertedImageFor(const ImagePtr& image,
                                                                                       float hueRange,
                                                                                       float defaultHue,
                                                                                       float targetHue) {
  if (!image) return nullptr;
  const auto pixels = platform::images::RGBAPixels::decodePNG(image->data());
  // Pixels that can't be decoded, like a filter that gives no output below, return the icon
  // unchanged, so callers still have something to show.
  if (!pixels) return image;
  const auto output = sharedInstance().cubeFilter(hueRange, defaultHue, targetHue)->apply(*pixels);
  if (!output) return image;
  auto png = output->encodePNG();
  return ui::Image::fromData(std::move(png), {double(output->width), double(output->height)}, 1.0);
}

}  // namespace searchkit
