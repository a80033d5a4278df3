#pragma once

#include <cstdint>
#include <vector>

namespace searchclient {

// The identifiers accepted so far in one list parse of a service whose identifiers must be unique.
class WidgetDataIdentifierList {
 public:
  void removeAll() { identifiers_.clear(); }
  bool contains(std::int64_t identifier) const;
  void append(std::int64_t identifier) { identifiers_.push_back(identifier); }
  const std::vector<std::int64_t>& identifiers() const { return identifiers_; }

 private:
  std::vector<std::int64_t> identifiers_;
};

}  // namespace searchclient
