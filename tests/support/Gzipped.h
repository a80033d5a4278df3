#pragma once

#include <string>

namespace testsupport {

// `text` in gzip's wrapper, as a client or server sends a body whose Content-Encoding is gzip.
std::string gzipped(const std::string& text);

}  // namespace testsupport
