/*
 * Compresses a text into one complete gzip member in a single deflate call, with each zlib step
 * checked by a non-fatal gtest expectation.
 */
#include "tests/support/Gzipped.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace testsupport {

std::string gzipped(const std::string& text) {
  z_stream stream{};
  // 15 window bits plus 16 asks for the gzip wrapper rather than raw zlib.
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound allows for the worst case, incompressible text included, so one Z_FINISH call can
  // reach Z_STREAM_END; total_out then gives the length to trim to.
  std::string compressed(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
  stream.avail_out = static_cast<uInt>(compressed.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  compressed.resize(stream.total_out);
  deflateEnd(&stream);
  return compressed;
}

}  // namespace testsupport
