/*
 * Turns an image's stored PNG or JPEG bytes into a new JPEG. The leading bytes choose the decoder,
 * both decoders deliver the same packed RGB rows, and libjpeg compresses those row by row into a
 * memory buffer that is then copied into the returned Data. A failure at any of these stages ends
 * in an absent result.
 */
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
#include "platform/ui/ImageDecoding.h"

namespace platform::ui {
namespace {

// The library's default error handler ends the process; a bad image must only fail the call.
struct JPEGEncodingError {
  // Must stay the first member: libjpeg hands the handler a pointer to this part, which is cast
  // back to the whole struct to reach `jump`.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires that its error handler never returns, so this jumps back to the setjmp in
// jpegEncodingEncode.
void jpegEncodingFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JPEGEncodingError*>(info->err)->jump, 1);
}

void jpegEncodingQuiet(j_common_ptr, int) {}

std::optional<RGBRows> jpegEncodingFromPNG(const Data& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // Set between the two read calls because PNG_IMAGE_SIZE depends on it: RGB takes 3 bytes a
  // pixel, so a 4 by 2 image needs 24.
  image.format = PNG_FORMAT_RGB;
  RGBRows pixels;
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
  // Needs the input colour space set above, and goes before jpeg_set_quality because it resets the
  // quality to the library's default.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  // jpeg_write_scanlines advances next_scanline itself, so the loop has no counter of its own.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<unsigned char*>(rgb + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Flushes the last bytes and stores the final buffer and size through `out` and `outSize`, so it
  // has to precede the destroy.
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
  std::optional<RGBRows> pixels;
  if (jpegEncodingStartsWith(bytes, {0xFF, 0xD8})) {
    pixels = decodeJPEGRows(bytes);
  } else if (jpegEncodingStartsWith(bytes, {0x89, 'P', 'N', 'G'})) {
    pixels = jpegEncodingFromPNG(bytes);
  }
  if (!pixels || pixels->width == 0 || pixels->height == 0) return std::nullopt;
  // Adding 0.5 makes the cast round to nearest: 0.856 gives 86.1 and so 86, while 1.7 is clamped
  // first and gives 100.
  const int quality = static_cast<int>(std::clamp(compressionQuality, 0.0, 1.0) * 100 + 0.5);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  if (!jpegEncodingEncode(pixels->rgb.data(), pixels->width, pixels->height, quality, &out, &outSize)) {
    return std::nullopt;
  }
  Data encoded(out, out + outSize);
  // The library allocated the buffer with malloc, hence free rather than delete.
  std::free(out);
  return encoded;
}

}  // namespace platform::ui
