/*
 * Carries the position, title and subtitle a map reads for one pin, along with the identifier of
 * the session it stands for.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/maps/Annotation.h"

namespace keyvant {

// The map pin of a session whose position is known.
class PVSessionAnnotation : public platform::maps::Annotation {
 public:
  PVSessionAnnotation(platform::maps::LocationCoordinate2D coordinate, std::optional<std::string> title,
                      std::optional<std::string> subtitle)
      : coordinate_(coordinate), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

  platform::maps::LocationCoordinate2D coordinate() const override { return coordinate_; }
  // Replaces the stored value and does nothing more; a map that has already read coordinate() is
  // not told from here.
  void setCoordinate(platform::maps::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
  std::optional<std::string> title() const override { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
  std::optional<std::string> subtitle() const override { return subtitle_; }
  void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }

  // Not a constructor argument: it starts empty, so the pin's maker sets it afterwards.
  std::string sessionID;

 private:
  platform::maps::LocationCoordinate2D coordinate_;
  std::optional<std::string> title_;
  std::optional<std::string> subtitle_;
};

}  // namespace keyvant
