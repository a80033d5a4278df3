#pragma once

#include <cstdint>
#include <optional>

namespace searchkit {

// The user a request of the kit went for, taken as it is sent. What its answer brings is kept for
// that user, never for the user current when it lands, and shown only while the host still names
// that user: once another user is current (a switch, a sign-out) the answer is dropped.
class RequestUser {
 public:
  // The user the kit goes for now.
  static RequestUser current();

  // Absent while the host names nobody: such a request is nobody's, and nothing is kept of it.
  std::optional<std::int64_t> kuid() const { return kuid_; }
  // Asked of the host each time, not of the kit's copy of the user; on the main queue, where the
  // answers land.
  bool isStillCurrent() const;

 private:
  explicit RequestUser(std::optional<std::int64_t> kuid) : kuid_(kuid) {}

  std::optional<std::int64_t> kuid_;
};

}  // namespace searchkit
