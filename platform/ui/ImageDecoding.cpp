#include "platform/ui/ImageDecoding.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::ui {
namespace {

// Far beyond any photo; keeps a forged header from asking for gigabytes.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

std::optional<Size> pngSize(const Data& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (static_cast<std::uint64_t>(image.width) * image.height > kMaxPixels) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  // A header alone is no image: the pixels must decode too.
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return Size{static_cast<double>(image.width), static_cast<double>(image.height)};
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
  if (static_cast<std::uint64_t>(info.image_width) * info.image_height > kMaxPixels) {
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
