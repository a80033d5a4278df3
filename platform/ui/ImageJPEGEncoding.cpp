#include "platform/ui/ImageJPEGEncoding.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ui/Image.h"

namespace platform::ui {
namespace {

// Interleaved 8-bit RGB rows.
struct JPEGEncodingPixels {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgb;
};

// The library's default error handler ends the process; a bad image must only fail the call.
struct JPEGEncodingError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpegEncodingFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JPEGEncodingError*>(info->err)->jump, 1);
}

void jpegEncodingQuiet(j_common_ptr, int) {}

// Only plain C values live in the frames between setjmp and a jump back.
bool jpegEncodingDecodeJPEG(const unsigned char* bytes, unsigned long size, unsigned char** rgb, unsigned* width,
                            unsigned* height) {
  jpeg_decompress_struct info{};
  JPEGEncodingError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegEncodingFail;
  error.manager.emit_message = jpegEncodingQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    std::free(*rgb);
    *rgb = nullptr;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, size);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  *width = info.output_width;
  *height = info.output_height;
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
  *rgb = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
  if (!*rgb) std::longjmp(error.jump, 1);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = *rgb + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::optional<JPEGEncodingPixels> jpegEncodingFromJPEG(const Data& bytes) {
  unsigned char* rgb = nullptr;
  JPEGEncodingPixels pixels;
  if (!jpegEncodingDecodeJPEG(bytes.data(), bytes.size(), &rgb, &pixels.width, &pixels.height)) return std::nullopt;
  pixels.rgb.assign(rgb, rgb + static_cast<std::size_t>(pixels.width) * pixels.height * 3);
  std::free(rgb);
  return pixels;
}

std::optional<JPEGEncodingPixels> jpegEncodingFromPNG(const Data& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  JPEGEncodingPixels pixels;
  pixels.width = image.width;
  pixels.height = image.height;
  pixels.rgb.resize(PNG_IMAGE_SIZE(image));
  // Transparent pixels come out over white, as a photo of them would.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, pixels.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pixels;
}

bool jpegEncodingEncode(const unsigned char* rgb, unsigned width, unsigned height, int quality, unsigned char** out,
                        unsigned long* outSize) {
  jpeg_compress_struct info{};
  JPEGEncodingError error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegEncodingFail;
  error.manager.emit_message = jpegEncodingQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    std::free(*out);
    *out = nullptr;
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, outSize);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(rgb + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

bool jpegEncodingStartsWith(const Data& bytes, std::initializer_list<unsigned char> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

std::optional<Data> jpegData(const Image& image, double compressionQuality) {
  const Data& bytes = image.data();
  std::optional<JPEGEncodingPixels> pixels;
  if (jpegEncodingStartsWith(bytes, {0xFF, 0xD8})) {
    pixels = jpegEncodingFromJPEG(bytes);
  } else if (jpegEncodingStartsWith(bytes, {0x89, 'P', 'N', 'G'})) {
    pixels = jpegEncodingFromPNG(bytes);
  }
  if (!pixels || pixels->width == 0 || pixels->height == 0) return std::nullopt;
  const int quality = static_cast<int>(std::clamp(compressionQuality, 0.0, 1.0) * 100 + 0.5);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (!jpegEncodingEncode(pixels->rgb.data(), pixels->width, pixels->height, quality, &out, &outSize)) {
    return std::nullopt;
  }
  Data encoded(out, out + outSize);
  std::free(out);
  return encoded;
}

}  // namespace platform::ui
