#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/camera/MetadataObject.h"

namespace platform::camera {

// A code read from the picture, with its text when it carries one.
class MachineReadableCodeObject final : public MetadataObject {
 public:
  MachineReadableCodeObject(MetadataObjectType type, std::optional<std::string> stringValue)
      : MetadataObject(type), stringValue_(std::move(stringValue)) {}

  const std::optional<std::string>& stringValue() const { return stringValue_; }

 private:
  std::optional<std::string> stringValue_;
};

}  // namespace platform::camera
