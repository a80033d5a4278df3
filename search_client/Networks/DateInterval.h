#pragma once

namespace searchclient {

// A span of time: its start, in seconds since 1970, and its length in seconds.
struct DateInterval {
  double start = 0;
  double duration = 0;

  double end() const { return start + duration; }
  bool operator==(const DateInterval&) const = default;
};

}  // namespace searchclient
