#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform::devicecheck {

// The device's attestation service: whether this device offers it, and fresh one-off tokens that
// a server can have checked. The device profile decides both.
class DeviceCheck {
 public:
  using TokenCompletion = std::function<void(std::optional<Data> token, std::optional<Error> error)>;

  static constexpr const char* kErrorDomain = "platform.devicecheck.DeviceCheck";
  static constexpr int kUnknownSystemFailure = 0;
  static constexpr int kFeatureUnsupported = 1;
  static constexpr std::size_t kTokenLength = 64;

  static DeviceCheck& current();

  bool isSupported() const;
  // Answers on a background queue with a new token, or with the error that prevented one.
  void generateToken(TokenCompletion completion) const;
};

}  // namespace platform::devicecheck
