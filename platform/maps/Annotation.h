#pragma once

#include <optional>
#include <string>

namespace platform::maps {

// Latitude and longitude in degrees.
struct LocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;

  bool operator==(const LocationCoordinate2D&) const = default;
};

// A point of interest a map view shows as a pin.
class Annotation {
 public:
  virtual ~Annotation() = default;

  virtual LocationCoordinate2D coordinate() const = 0;
  virtual std::optional<std::string> title() const { return std::nullopt; }
  virtual std::optional<std::string> subtitle() const { return std::nullopt; }
};

}  // namespace platform::maps
