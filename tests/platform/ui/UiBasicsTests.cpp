/*
 * Checks the small values that views are built from, such as rectangles, colours, fonts, images
 * and styled text, along with action lists, intrinsic sizes and the keyboard state. Many tests
 * walk through a table of inputs and expected results, so a new case is usually a new row. Named
 * colours, fonts and images are looked up in a shared asset catalog, and the tests here that
 * register names reset it afterwards. Photo bytes take a stricter path: they must decode as a
 * whole image within a size limit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/ui/ActionList.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Rect.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/TestImages.h"

namespace ui = platform::ui;

namespace {

class UiBasics : public uitest::UiFixture {};

TEST_F(UiBasics, RectContainsIsHalfOpenAndInsetsShrinkEachEdge) {
  // Covers x from 10 to 110 and y from 20 to 70. The left and top edges belong to it, the right
  // and bottom edges do not, so rectangles side by side never share a point.
  const ui::Rect rect(10, 20, 100, 50);
  const struct {
    ui::Point point;
    bool inside;
  } cases[] = {
      {{10, 20}, true}, {{109.9, 69.9}, true}, {{110, 30}, false}, {{50, 70}, false}, {{9.9, 30}, false}};
  for (const auto& [point, inside] : cases) {
    EXPECT_EQ(rect.contains(point), inside) << point.x << "," << point.y;
  }
  // The insets are top, left, bottom, right: x = 10 + 2, y = 20 + 1, width = 100 - 2 - 4 = 94,
  // height = 50 - 1 - 3 = 46. Four different numbers reveal any mix-up of the edges.
  EXPECT_EQ(rect.insetBy({1, 2, 3, 4}), ui::Rect(12, 21, 94, 46));
  // Rectangles that only touch, here at x = 110, do not intersect; the next one overlaps by a
  // single point each way and does.
  EXPECT_FALSE(rect.intersects(ui::Rect(110, 20, 10, 10)));
  EXPECT_TRUE(rect.intersects(ui::Rect(109, 69, 10, 10)));
}

TEST_F(UiBasics, DynamicColorResolvesPerAppearanceAndKeepsItsAlphaChange) {
  // The dark branch returns another dynamic colour, so resolving has to go on until a fixed colour
  // is reached.
  auto dynamic = ui::Color::dynamic([](const ui::TraitCollection& traits) {
    return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark
               ? ui::Color::dynamic([](const ui::TraitCollection&) { return ui::Color::white(); })
               : ui::Color::black();
  });
  const ui::TraitCollection dark{ui::UserInterfaceStyle::dark, ui::UserInterfaceIdiom::phone};
  const ui::TraitCollection unspecified{ui::UserInterfaceStyle::unspecified, ui::UserInterfaceIdiom::phone};

  EXPECT_EQ(dynamic.resolved(dark), ui::Color::white());
  // An unspecified style is not dark, so the provider picks black.
  EXPECT_EQ(dynamic.resolved(unspecified), ui::Color::black());
  // Asking for components without giving traits must work as well; here the result is the light
  // form.
  EXPECT_EQ(dynamic.components(), ui::Color::black().components());

  auto faded = dynamic.withAlphaComponent(0.25);
  EXPECT_TRUE(faded.isDynamic());
  // The new alpha is kept with the dynamic colour and applied after resolving, so dark gives white
  // at 0.25 and not the provider's opaque white.
  EXPECT_EQ(faded.resolved(dark), ui::Color::withWhite(1, 0.25));
  EXPECT_EQ(ui::Color::gray().components(), (ui::Color::Components{0.5, 0.5, 0.5, 1}));
}

TEST_F(UiBasics, NamedAssetsAreAbsentUntilTheAppRegistersThem) {
  EXPECT_FALSE(ui::Color::named("Brand"));
  EXPECT_FALSE(ui::Font::named("Nunito-Bold", 17));
  EXPECT_EQ(ui::Image::named("logo"), nullptr);

  auto& catalog = ui::AssetCatalog::shared();
  catalog.registerColor("Brand", ui::Color::rgba(0.1, 0.2, 0.3));
  catalog.registerFont("Nunito-Bold");
  // An image carries its own name, so unlike a colour it is registered without a separate one.
  catalog.registerImage(ui::Image::make("logo", {40, 20}, 2));

  EXPECT_EQ(ui::Color::named("Brand"), ui::Color::rgba(0.1, 0.2, 0.3));
  auto font = ui::Font::named("Nunito-Bold", 17);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pointSize(), 17);
  EXPECT_EQ(ui::Font::boldSystemFont(12).fontName(), ui::Font::kBoldSystemFontName);
  auto logo = ui::Image::named("logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->size(), (ui::Size{40, 20}));
  EXPECT_EQ(logo->scale(), 2);

  catalog.reset();
  EXPECT_FALSE(ui::Color::named("Brand"));
}

TEST_F(UiBasics, ImagesComeFromBundleResourcesAndDataKeepingTheBytes) {
  const auto bundleFolder = device.path() / "Sample.bundle";
  std::filesystem::create_directories(bundleFolder);
  // These bytes are no real image, yet the lookup below succeeds: a bundle image is found by its
  // file, without the check that fromData() makes.
  std::ofstream(bundleFolder / "badge.jpg", std::ios::binary) << "JPEGBYTES";
  const platform::Bundle bundle(bundleFolder);

  // The name comes without an extension; the lookup finds the .jpg by itself.
  auto badge = ui::Image::named("badge", bundle);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->name(), "badge");
  EXPECT_EQ(platform::stringFromData(badge->data()), "JPEGBYTES");
  EXPECT_EQ(ui::Image::named("missing", bundle), nullptr);
  EXPECT_EQ(ui::Image::named("../badge", bundle), nullptr);

  auto photo = ui::Image::fromData(platform::dataFromString(testsupport::pngImage()));
  ASSERT_NE(photo, nullptr);
  // Gives a new image and leaves the original's mode alone, while both carry the same bytes.
  auto templated = photo->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(templated->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(photo->renderingMode(), ui::ImageRenderingMode::automatic);
  EXPECT_EQ(templated->data(), photo->data());
}

// Photos arrive as bytes: only a whole PNG or JPEG image decodes, with its pixel size.
struct ImageBytesCase {
  // Becomes part of the test's name, so it must be unique and consist of letters, digits and
  // underscores.
  std::string name;
  std::string bytes;
  // Empty means that the bytes must be refused.
  std::optional<ui::Size> size;
};

class ImageFromData : public ::testing::TestWithParam<ImageBytesCase> {};

TEST_P(ImageFromData, DecodesOnlyWholeImages) {
  const auto image = ui::Image::fromData(platform::dataFromString(GetParam().bytes));
  // Compares acceptance with the expectation in both directions, so the size is only read below
  // when both an image and an expected size exist.
  ASSERT_EQ(image != nullptr, GetParam().size.has_value());
  if (!image) return;
  EXPECT_EQ(image->size().width, GetParam().size->width);
  EXPECT_EQ(image->size().height, GetParam().size->height);
  EXPECT_EQ(platform::stringFromData(image->data()), GetParam().bytes) << "the bytes are kept as they came";
}

// The refused rows cover bytes that are no image, images cut short and bare signatures. The size
// rows sit on both sides of the limit: 4096 pixels along a side pass and 4097 do not, for width
// and for height alike. Strings with an explicit length hold exactly that many bytes.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ImageFromData,
    ::testing::Values(ImageBytesCase{"png", testsupport::pngImage(5, 2), ui::Size{5, 2}},
                      ImageBytesCase{"jpeg", testsupport::jpegImage(7, 3), ui::Size{7, 3}},
                      ImageBytesCase{"empty", "", std::nullopt},
                      ImageBytesCase{"text", "not an image", std::nullopt},
                      ImageBytesCase{"png_signature_only", std::string("\x89PNG\r\n\x1a\npixels", 14), std::nullopt},
                      ImageBytesCase{"cut_off_png", testsupport::pngImage(40, 40).substr(0, 41), std::nullopt},
                      ImageBytesCase{"cut_off_jpeg", testsupport::jpegImage(40, 40).substr(0, 200), std::nullopt},
                      ImageBytesCase{"jpeg_start_only", std::string("\xFF\xD8\xFF\xE0jpg", 7), std::nullopt},
                      ImageBytesCase{"png_as_wide_as_a_screen_shows", testsupport::pngImage(4096, 1), ui::Size{4096, 1}},
                      ImageBytesCase{"png_wider_than_a_screen_shows", testsupport::pngImage(4097, 1), std::nullopt},
                      ImageBytesCase{"jpeg_taller_than_a_screen_shows", testsupport::jpegImage(1, 4097), std::nullopt}),
    [](const ::testing::TestParamInfo<ImageBytesCase>& info) { return info.param.name; });

// A blank photo compresses to little whatever its size: its header is what keeps a small file from
// costing hundreds of megabytes and seconds to check.
TEST(ImageFromDataSize, ABlankPhotoLargerThanAScreenIsRefusedFromItsHeader) {
  const auto huge = testsupport::blankPNG(8192, 8192);
  // 8192 by 8192 is about 67 million pixels, or 256 MiB at four bytes each, packed into less than
  // 300 KiB.
  EXPECT_LT(huge.size(), 300u * 1024);
  EXPECT_EQ(ui::Image::fromData(platform::dataFromString(huge)), nullptr);

  // Both sides at the limit together still pass, whereas 4097 by 1 is refused above with far fewer
  // pixels, so the limit applies to each side and not to the area.
  const auto largest = ui::Image::fromData(platform::dataFromString(testsupport::blankPNG(4096, 4096)));
  ASSERT_NE(largest, nullptr);
  EXPECT_EQ(largest->size().width, 4096);
  EXPECT_EQ(largest->size().height, 4096);
}

TEST_F(UiBasics, AttributesOverARangeSplitAndMergeRuns) {
  const ui::TextAttributes bold{ui::Font::boldSystemFont(14), {}, {}, {}};
  const ui::TextAttributes link{{}, {}, std::string("https://example.test"), true};
  // Makes two runs, "Hello " at positions 0 to 5 and "world" at 6 to 10, because the appended text
  // is not bold.
  ui::AttributedString text("Hello ", bold);
  text.append("world");

  // A range is a start and a length. {4, 4} covers positions 4 to 7, "o wo", and so cuts both
  // runs. Over the whole text the runs stay apart, because the link leaves the bold font on the
  // first one only.
  const struct {
    const char* label;
    ui::TextRange range;
    std::vector<std::string> runTexts;
  } cases[] = {
      {"inside one run", {1, 2}, {"H", "el", "lo ", "world"}},
      {"across two runs", {4, 4}, {"Hell", "o ", "wo", "rld"}},
      {"the whole text", {0, 11}, {"Hello ", "world"}},
      {"empty range", {3, 0}, {"Hello ", "world"}},
  };
  for (const auto& [label, range, runTexts] : cases) {
    auto copy = text;
    ASSERT_TRUE(copy.addAttributes(link, range)) << label;
    std::vector<std::string> texts;
    for (const auto& run : copy.runs()) texts.push_back(run.text);
    EXPECT_EQ(texts, runTexts) << label;
    EXPECT_EQ(copy.string(), "Hello world") << label;
  }

  auto copy = text;
  // Starts inside the text but would end at 12, past its 11 characters; it is refused as a whole
  // and changes nothing.
  EXPECT_FALSE(copy.addAttributes(link, {8, 4}));
  EXPECT_EQ(copy, text);

  // Makes the second run bold like the first; neighbours with equal attributes become one run.
  copy.addAttributes(bold, {6, 5});
  ASSERT_EQ(copy.runs().size(), 1U);
  EXPECT_EQ(copy.runs()[0].attributes.font, ui::Font::boldSystemFont(14));
}

// Its method takes no argument, which shows that bind() can drop the sender the list passes along.
struct Counter {
  int taps = 0;
  void tap() { ++taps; }
};

TEST_F(UiBasics, ActionsHoldTheirTargetWeaklyAndRunACopyOfTheList) {
  ui::ActionList<int> actions;
  auto target = std::make_shared<Counter>();
  actions.add(ui::ActionList<int>::bind(target, &Counter::tap));
  int added = 0;
  // Adds to the list while the list is being sent. The first send works on a copy, so the new
  // action waits; the second send runs it once and adds another that never runs, which leaves
  // added at 1.
  actions.add([&](int&) { actions.add([&](int&) { ++added; }); });

  int sender = 0;
  actions.send(sender);
  EXPECT_EQ(target->taps, 1);
  EXPECT_EQ(added, 0);

  std::weak_ptr<Counter> weak = target;
  target.reset();
  actions.send(sender);
  // The list kept no strong reference, so the target is gone, and sending to it was simply
  // skipped.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(added, 1);
}

TEST_F(UiBasics, SystemFontsByWeightAndTheBoldTraitThroughADescriptor) {
  EXPECT_EQ(ui::Font::systemFont(12, ui::FontWeight::light).fontName(), "System-Light");
  EXPECT_EQ(ui::Font::systemFont(28, ui::FontWeight::semibold).fontName(), "System-Semibold");
  EXPECT_EQ(ui::Font::systemFont(12, ui::FontWeight::bold), ui::Font::boldSystemFont(12));
  EXPECT_EQ(ui::Font::systemFont(12, ui::FontWeight::regular), ui::Font::systemFont(12));

  ui::AssetCatalog::shared().registerFont("Nunito-Regular");
  ui::AssetCatalog::shared().registerFont("Nunito-Bold");
  ui::AssetCatalog::shared().registerFont("Lonely-Regular");
  // Each row asks for the opposite of the face it starts from, within the same family.
  const struct {
    ui::Font font;
    bool bold;
    std::optional<std::string> face;  // absent: the family has no such face
  } cases[] = {
      {ui::Font::systemFont(14), true, "System-Bold"},
      {ui::Font::boldSystemFont(14), false, "System-Regular"},
      {*ui::Font::named("Nunito-Regular", 14), true, "Nunito-Bold"},
      {*ui::Font::named("Nunito-Bold", 14), false, "Nunito-Regular"},
      {*ui::Font::named("Lonely-Regular", 14), true, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto descriptor = c.font.fontDescriptor();
    EXPECT_EQ(descriptor.symbolicTraits().bold, !c.bold) << c.font.fontName();
    const auto derived = descriptor.withSymbolicTraits({c.bold});
    // A family without the wanted face gives no descriptor at all, rather than falling back to the
    // face it has.
    ASSERT_EQ(derived.has_value(), c.face.has_value()) << c.font.fontName();
    if (!derived) continue;
    EXPECT_EQ(derived->fontName(), *c.face);
    // A size of 0 means the size held by the descriptor, 14 here; any other size, such as 9 below,
    // replaces it.
    EXPECT_EQ(ui::Font::withDescriptor(*derived, 0).pointSize(), 14);
    EXPECT_EQ(ui::Font::withDescriptor(*derived, 9).pointSize(), 9);
  }
  ui::AssetCatalog::shared().reset();
}

TEST_F(UiBasics, ColoursReadAsHueSaturationBrightnessAndPatternsHaveNoRgbForm) {
  // Hue is a fraction of the full circle. For (0.2, 0.4, 0.8) the spread is 0.6, so saturation is
  // 0.6 / 0.8 = 0.75 and hue is (4 - 0.2 / 0.6) * 60 = 220 degrees. For (1, 0, 0.5) the hue comes
  // out at -30 and wraps to 330. Greys have no hue and report 0, and black must not divide by its
  // brightness of 0.
  const struct {
    ui::Color color;
    ui::Color::HSBComponents hsb;
  } cases[] = {
      {ui::Color::rgba(1, 0, 0), {0, 1, 1, 1}},
      {ui::Color::rgba(0, 1, 1, 0.5), {0.5, 1, 1, 0.5}},
      {ui::Color::rgba(0.2, 0.4, 0.8), {220.0 / 360, 0.75, 0.8, 1}},
      {ui::Color::rgba(1, 0, 0.5), {330.0 / 360, 1, 1, 1}},
      {ui::Color::gray(), {0, 0, 0.5, 1}},
      {ui::Color::black(), {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const auto hsb = c.color.hsbComponents();
    ASSERT_TRUE(hsb);
    EXPECT_NEAR(hsb->hue, c.hsb.hue, 1e-9);
    EXPECT_NEAR(hsb->saturation, c.hsb.saturation, 1e-9);
    EXPECT_NEAR(hsb->brightness, c.hsb.brightness, 1e-9);
    EXPECT_NEAR(hsb->alpha, c.hsb.alpha, 1e-9);
    // Converts back again, so an error in either direction shows, within the rounding tolerance.
    const auto back = ui::Color::hsba(hsb->hue, hsb->saturation, hsb->brightness, hsb->alpha).components();
    const auto original = c.color.components();
    EXPECT_NEAR(back.red, original.red, 1e-9);
    EXPECT_NEAR(back.green, original.green, 1e-9);
    EXPECT_NEAR(back.blue, original.blue, 1e-9);
  }
  // A hue of 1 is a full turn and so the same red as a hue of 0.
  EXPECT_EQ(ui::Color::hsba(1, 1, 1), ui::Color::rgba(1, 0, 0));

  const auto pattern = ui::Color::patternImage("stripes");
  EXPECT_FALSE(pattern.rgbComponents());
  EXPECT_FALSE(pattern.hsbComponents());
  // A dynamic colour that resolves to a pattern has no RGB form either.
  EXPECT_FALSE(ui::Color::dynamic([pattern](const ui::TraitCollection&) { return pattern; }).rgbComponents());
  EXPECT_FALSE(pattern == ui::Color::clear());
  EXPECT_EQ(pattern, ui::Color::patternImage("stripes"));
}

TEST_F(UiBasics, IntrinsicSizesOfTextButtonsAndStacksFollowTheHeadlessMetrics) {
  ui::Label label;
  EXPECT_EQ(label.intrinsicContentSize(), (ui::Size{0, 0}));
  label.setText("abcd");
  label.setFont(ui::Font::systemFont(10));
  // Four characters at half the point size give 4 * 5 = 20, and a line is 1.2 times the point
  // size, 12.
  EXPECT_EQ(label.intrinsicContentSize(), (ui::Size{20, 12}));
  // Three characters in five bytes: the width of 15 shows that characters are counted, not bytes.
  label.setText("\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(label.intrinsicContentSize().width, 15);

  auto button = std::make_shared<ui::Button>();
  button->setTitle("OK");
  EXPECT_EQ(button->intrinsicContentSize(), (ui::Size{15, 18}));

  auto stack = std::make_shared<ui::StackView>();
  auto text = std::make_shared<ui::Label>();
  text->setText("abcd");
  text->setFont(ui::Font::systemFont(10));
  stack->addArrangedSubview(text);
  stack->addArrangedSubview(button);
  // Adding the same view again leaves two arranged views, so no second gap or width enters the
  // sums below.
  stack->addArrangedSubview(button);
  stack->setSpacing(8);
  EXPECT_EQ(stack->arrangedSubviews().size(), 2U);
  EXPECT_EQ(stack->subviews().size(), 2U);
  // Along the axis the sizes add up with one gap between the two views; across it the larger one
  // counts, 18 over 12.
  EXPECT_EQ(stack->intrinsicContentSize(), (ui::Size{20 + 8 + 15, 18}));
  stack->setAxis(ui::View::Axis::vertical);
  // Turned upright, the heights add up to 38 with the gap, and the width is the larger of 20 and
  // 15.
  EXPECT_EQ(stack->intrinsicContentSize(), (ui::Size{20, 12 + 8 + 18}));

  EXPECT_EQ(text->contentHuggingPriority(ui::View::Axis::vertical), 250);
  // Priorities are kept per axis: the horizontal ones checked below stay at their defaults of 250
  // and 750.
  text->setContentHuggingPriority(249, ui::View::Axis::vertical);
  text->setContentCompressionResistancePriority(999, ui::View::Axis::vertical);
  EXPECT_EQ(text->contentHuggingPriority(ui::View::Axis::vertical), 249);
  EXPECT_EQ(text->contentHuggingPriority(ui::View::Axis::horizontal), 250);
  EXPECT_EQ(text->contentCompressionResistancePriority(ui::View::Axis::vertical), 999);
  EXPECT_EQ(text->contentCompressionResistancePriority(ui::View::Axis::horizontal), 750);
}

TEST_F(UiBasics, KeyboardIsShownFromWillShowUntilWillHide) {
  EXPECT_FALSE(ui::Keyboard::isShown());
  ui::Keyboard::postWillShow(nullptr, {0, 0, 375, 812});
  EXPECT_TRUE(ui::Keyboard::isShown());
  // Gets the same rectangle as the showing call, so it is the kind of notice, and not the frame,
  // that decides whether the keyboard counts as shown.
  ui::Keyboard::postWillHide(nullptr, {0, 0, 375, 812});
  EXPECT_FALSE(ui::Keyboard::isShown());
}

}  // namespace
