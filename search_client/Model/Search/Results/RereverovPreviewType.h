#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace searchclient {

// How the result screens present an item found through a rereverov.
enum class RereverovPreviewType {
  storedFile1 = 0,
  contact = 1,
  intranetTool = 2,
  wikiPage = 3,
  storedFile4 = 4,
  storedFile6 = 5,
  buildrApp = 6,
  department = 7,
  unsupported = 8,
};

std::int64_t rawValue(RereverovPreviewType type);
// Absent for anything but 0 to 8.
std::optional<RereverovPreviewType> rereverovPreviewTypeFromRawValue(std::int64_t value);
// The kind the server's code names ("1" to "8", compared exactly); `unsupported` for any other
// text and for none.
RereverovPreviewType rereverovPreviewTypeFromServerCode(const std::optional<std::string>& code);

}  // namespace searchclient
