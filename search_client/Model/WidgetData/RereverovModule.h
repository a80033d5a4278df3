/*
 * Plain value for one rereverov, an identifier with a name, compared field by field.
 */
#pragma once

#include <cstdint>
#include <string>

namespace searchclient {

struct RereverovModule {
  std::int64_t rereverovID = 0;
  std::string rereverovName;

  bool operator==(const RereverovModule&) const = default;
};

}  // namespace searchclient
