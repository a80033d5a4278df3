/*
 * Checks the reading of QR codes from picture files at two levels. NetpbmImage turns the bytes of
 * a picture into one grey level per pixel or refuses them, and QRCodeImageDecoder goes from a path
 * to the texts found or to an error. The decoder tests write a generated picture into the
 * fixture's device directory and read it back, while the reader tests work on bytes in memory and
 * need no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/camera/NetpbmImage.h"
#include "platform/camera/QRCodeImageDecoder.h"
#include "platform/foundation/DeviceDirectory.h"
#include "tests/platform/camera/QRCodePicture.h"
#include "tests/support/PlatformFixture.h"

using cameratest::QRCodePicture;
using platform::Error;
using platform::camera::NetpbmImage;
using platform::camera::QRCodeImageDecoder;
using namespace std::string_literals;

namespace {

class DeviceQRCodeImage : public testsupport::PlatformFixture {
 protected:
  // Binary mode keeps raster bytes that look like line ends from being translated. The temporary
  // stream closes at the end of its statement, so the file is complete when the path is returned.
  std::filesystem::path write(const std::string& name, const std::string& contents) {
    const auto path = device.path() / name;
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
};

const std::string kSignInText = "kuid=42&code=a1b2&url=https://accounts.kelo.test";
const std::string kOtpauthText =
    "otpauth://totp/Kelo:j%C3%BCrgen@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Kelo";

TEST_F(DeviceQRCodeImage, ReadsTheTextOfACodeInAGreyOrPixelMap) {
  for (const auto& [name, picture] : {std::pair{"code.pgm", QRCodePicture::greyMap({kSignInText})},
                                      std::pair{"code.ppm", QRCodePicture::pixelMap({kOtpauthText})}}) {
    std::optional<Error> error;

    const auto texts = QRCodeImageDecoder::decodeFile(write(name, picture), &error);

    // The streamed description is evaluated only when this check fails, which is just when error
    // holds a value.
    EXPECT_FALSE(error) << name << ": " << error->description();
    // Here name is a const char*, so it is made a std::string to compare characters and not
    // addresses.
    EXPECT_EQ(texts, std::vector<std::string>{std::string(name) == "code.pgm" ? kSignInText : kOtpauthText})
        << name;
  }
}

TEST_F(DeviceQRCodeImage, ReadsEveryCodeInThePicture) {
  const auto texts =
      QRCodeImageDecoder::decodeFile(write("two.pgm", QRCodePicture::greyMap({kSignInText, kOtpauthText})));

  // The order of the texts is left open; the count together with both searches rules out repeats
  // and extras.
  EXPECT_EQ(texts.size(), 2U);
  EXPECT_NE(std::find(texts.begin(), texts.end(), kSignInText), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), kOtpauthText), texts.end());
}

struct DecoderFailureCase {
  const char* name;
  std::optional<std::string> contents;  // absent: no file at all
  int code;
};

void PrintTo(const DecoderFailureCase& param, std::ostream* out) { *out << param.name; }

class DeviceQRCodeImageFailure : public DeviceQRCodeImage,
                                 public ::testing::WithParamInterface<DecoderFailureCase> {};

TEST_P(DeviceQRCodeImageFailure, GivesNoTextAndSaysWhy) {
  const auto& param = GetParam();
  // A case without contents writes nothing and points at a path where no file was made.
  const auto path = param.contents ? write("picture", *param.contents) : device.path() / "missing.pgm";
  std::optional<Error> error;

  EXPECT_TRUE(QRCodeImageDecoder::decodeFile(path, &error).empty());

  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, QRCodeImageDecoder::kErrorDomain);
  EXPECT_EQ(error->code, param.code);
}

// The raster is 40 x 40 = 1600 white bytes, a valid picture, so the failure has to come from the
// search for a code and not from reading the image.
std::string blankGreyMap() { return "P5 40 40 255\n" + std::string(1600, '\xff'); }

// The cut_short picture keeps its whole header in the first 500 bytes but loses most of its
// raster, so it counts as an unsupported image, not as one without a code.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceQRCodeImageFailure,
    ::testing::Values(DecoderFailureCase{"missing_file", std::nullopt, QRCodeImageDecoder::kUnreadableFile},
                      DecoderFailureCase{"png_file", std::string("\x89PNG\r\n\x1a\n", 8),
                                         QRCodeImageDecoder::kUnsupportedImage},
                      DecoderFailureCase{"cut_short", QRCodePicture::greyMap({kSignInText}).substr(0, 500),
                                         QRCodeImageDecoder::kUnsupportedImage},
                      DecoderFailureCase{"no_code", blankGreyMap(), QRCodeImageDecoder::kNoCode}),
    [](const auto& info) { return std::string(info.param.name); });

struct NetpbmCase {
  const char* name;
  std::string bytes;
  std::optional<std::vector<std::uint8_t>> luminance;  // absent: refused
  // Stays 0 in the refused cases, where the test returns before dividing by it.
  unsigned width = 0;
};

void PrintTo(const NetpbmCase& param, std::ostream* out) { *out << param.name; }

class DeviceNetpbmImage : public ::testing::TestWithParam<NetpbmCase> {};

TEST_P(DeviceNetpbmImage, ReadsGreyLevelsOrRefusesTheBytes) {
  const auto& param = GetParam();

  const auto image = NetpbmImage::read(param.bytes);

  // Stops the test on a mismatch, so past the early return both optionals hold a value.
  ASSERT_EQ(image.has_value(), param.luminance.has_value());
  if (!image) return;
  EXPECT_EQ(image->luminance(), *param.luminance);
  EXPECT_EQ(image->width(), param.width);
  // The height follows from the table: grey_sixteen_bit has 2 levels at width 1, so its height is
  // 2.
  EXPECT_EQ(image->height(), param.luminance->size() / param.width);
}

using Grey = std::vector<std::uint8_t>;

// The s suffix keeps zero bytes inside the literals, where a plain C string would end. Levels are
// scaled to 255: with a maximum of 15, the sample 5 becomes 5 * 255 / 15 = 85. Pure red becomes
// 0.299 * 255, about 76. A maximum above 255 takes two bytes per sample. The huge_dimensions row
// claims about 10^16 pixels but supplies one byte, and must be refused.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceNetpbmImage,
    ::testing::Values(
        NetpbmCase{"grey_with_comments", "P5\n# a comment\n2 1 # width and height\n255\n\x10\xf0"s,
                   Grey{0x10, 0xf0}, 2},
        NetpbmCase{"grey_scaled_to_255", "P5 2 1 15\n\x0f\x05"s, Grey{255, 85}, 2},
        NetpbmCase{"grey_sixteen_bit", "P5 1 2 65535\n\xff\xff\x00\x00"s, Grey{255, 0}, 1},
        NetpbmCase{"pixels_by_luminance", "P6 2 1 255\n\xff\xff\xff\xff\x00\x00"s, Grey{255, 76}, 2},
        NetpbmCase{"extra_bytes_ignored", "P5 1 1 255\n\x80trailing"s, Grey{0x80}, 1},
        NetpbmCase{"ascii_grey_map", "P2 1 1 255\n128\n"s, std::nullopt},
        NetpbmCase{"short_raster", "P6 2 1 255\n\xff\xff\xff"s, std::nullopt},
        NetpbmCase{"zero_width", "P5 0 1 255\n"s, std::nullopt},
        NetpbmCase{"zero_maximum", "P5 1 1 0\n\x00"s, std::nullopt},
        NetpbmCase{"maximum_too_large", "P5 1 1 65536\n\x00\x00"s, std::nullopt},
        NetpbmCase{"huge_dimensions", "P5 99999999 99999999 255\n\x00"s, std::nullopt},
        NetpbmCase{"no_separator_before_raster", "P5 1 1 255"s, std::nullopt},
        NetpbmCase{"empty", ""s, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
