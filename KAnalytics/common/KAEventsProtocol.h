#pragma once

#include <optional>
#include <string>

#include "KAnalytics/common/KAPrivateObject.h"

namespace kanalytics {

// The host's translation of named events into its catalogue's ids. Both operations are optional:
// the SDK asks first whether the host answers them.
class KAEventsProtocol {
 public:
  virtual ~KAEventsProtocol() = default;

  virtual bool answersFormatTypeToPrivateObject() const { return false; }
  virtual std::optional<KAPrivateObject> formatTypeToPrivateObject(
      const std::optional<std::string>& /*group*/, const std::optional<std::string>& /*event*/) const {
    return std::nullopt;
  }
  virtual std::optional<KAPrivateObject> formatTypeToPrivateObjectFromEventId(
      const std::optional<std::string>& /*eventId*/) const {
    return std::nullopt;
  }
};

}  // namespace kanalytics
