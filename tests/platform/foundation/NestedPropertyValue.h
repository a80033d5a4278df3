#pragma once

#include "platform/foundation/PropertyValue.h"

namespace foundationtest {

// `leaf` inside `depth` arrays, each holding only the next: the shape depth limits are about.
inline platform::PropertyValue nestedPropertyArrays(int depth, platform::PropertyValue leaf = std::int64_t{1}) {
  for (int i = 0; i < depth; ++i) leaf = platform::PropertyValue::Array{leaf};
  return leaf;
}

}  // namespace foundationtest
