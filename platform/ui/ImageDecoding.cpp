#include "platform/ui/ImageDecoding.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::ui {
namespace {

// No screen shows more pixels than this along a side; a larger image is refused from its header,
// before anything is decoded.
constexpr std::uint32_t kMaxSide = 4096;
// The widest row a PNG of that width holds: four channels of 16 bits, and the filter byte.
constexpr std::size_t kMaxPngRowBytes = kMaxSide * 8 + 1;

bool withinScreen(std::uint32_t width, std::uint32_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// The size the header chunk, which follows the signature, gives.
std::optional<Size> pngHeaderSize(const Data& bytes) {
  constexpr std::size_t kHeaderEnd = 24;  // signature, chunk length and type, width, height
  if (bytes.size() < kHeaderEnd || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const auto width = bigEndian32(bytes.data() + 16);
  const auto height = bigEndian32(bytes.data() + 20);
  if (!withinScreen(width, height)) return std::nullopt;
  return Size{static_cast<double>(width), static_cast<double>(height)};
}

struct PngSource {
  const Data& bytes;
  std::size_t offset = 0;
};

void pngReadFromMemory(png_structp png, png_bytep out, std::size_t length) {
  auto& source = *static_cast<PngSource*>(png_get_io_ptr(png));
  if (source.bytes.size() - source.offset < length) png_error(png, "cut off");
  std::memcpy(out, source.bytes.data() + source.offset, length);
  source.offset += length;
}

void pngQuiet(png_structp, png_const_charp) {}

// Decodes every row into `row` (kMaxPngRowBytes), one at a time, so that checking costs one row of
// memory. Kept free of C++ objects with destructors: libpng's error exit jumps over this frame.
bool pngRowsDecode(PngSource& source, png_bytep row) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngQuiet, pngQuiet);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_read_fn(png, &source, pngReadFromMemory);
  png_read_info(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) > kMaxPngRowBytes) png_error(png, "row too wide");
  const png_uint_32 height = png_get_image_height(png, info);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::optional<Size> pngSize(const Data& bytes) {
  const auto size = pngHeaderSize(bytes);
  if (!size) return std::nullopt;
  // A header alone is no image: the pixels must decode too.
  std::vector<png_byte> row(kMaxPngRowBytes);
  PngSource source{bytes};
  if (!pngRowsDecode(source, row.data())) return std::nullopt;
  return size;
}

struct ImageDecodingJpegError {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

[[noreturn]] void imageDecodingJpegExit(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ImageDecodingJpegError*>(info->err)->jump, 1);
}

void imageDecodingJpegQuiet(j_common_ptr) {}

// Kept free of C++ objects with destructors: the error exit jumps over this frame. With `rgb`,
// the RGB rows are kept there (malloc'd, the caller frees them); without, only checked.
bool jpegDecode(const Data& bytes, JDIMENSION& width, JDIMENSION& height, unsigned char** rgb) {
  jpeg_decompress_struct info{};
  ImageDecodingJpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = imageDecodingJpegExit;
  error.manager.output_message = imageDecodingJpegQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    if (rgb) {
      std::free(*rgb);
      *rgb = nullptr;
    }
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!withinScreen(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * info.output_components;
  if (rgb) {
    *rgb = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (!*rgb) std::longjmp(error.jump, 1);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = *rgb + stride * info.output_scanline;
      jpeg_read_scanlines(&info, &row, 1);
    }
  } else {
    // The decoder's own pool holds the row, so an error exit leaks nothing.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(stride), 1);
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, row, 1);
  }
  // A cut-off stream reaches here with made-up rows; libjpeg warns of it.
  const bool whole = error.manager.num_warnings == 0;
  jpeg_finish_decompress(&info);
  width = info.output_width;
  height = info.output_height;
  jpeg_destroy_decompress(&info);
  return whole;
}

std::optional<Size> jpegSize(const Data& bytes) {
  JDIMENSION width = 0;
  JDIMENSION height = 0;
  if (!jpegDecode(bytes, width, height, nullptr)) return std::nullopt;
  return Size{static_cast<double>(width), static_cast<double>(height)};
}

}  // namespace

std::optional<RGBRows> decodeJPEGRows(const Data& bytes) {
  unsigned char* rgb = nullptr;
  JDIMENSION width = 0;
  JDIMENSION height = 0;
  if (!jpegDecode(bytes, width, height, &rgb)) {
    std::free(rgb);
    return std::nullopt;
  }
  RGBRows pixels;
  pixels.width = width;
  pixels.height = height;
  pixels.rgb.assign(rgb, rgb + static_cast<std::size_t>(pixels.width) * pixels.height * 3);
  std::free(rgb);
  return pixels;
}

std::optional<Size> decodedImageSize(const Data& bytes) {
  static constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr unsigned char kJpegStart[] = {0xff, 0xd8, 0xff};
  const auto startsWith = [&bytes](const auto& prefix) {
    if (bytes.size() < sizeof(prefix)) return false;
    for (std::size_t i = 0; i < sizeof(prefix); ++i) {
      if (static_cast<unsigned char>(bytes[i]) != prefix[i]) return false;
    }
    return true;
  };
  if (startsWith(kPngSignature)) return pngSize(bytes);
  if (startsWith(kJpegStart)) return jpegSize(bytes);
  return std::nullopt;
}

}  // namespace platform::ui
