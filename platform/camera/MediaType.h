/*
 * Gives the single media type and its text name, which values outside the enumeration also get.
 */
#pragma once

namespace platform::camera {

enum class MediaType { video };

inline const char* mediaTypeName(MediaType mediaType) {
  switch (mediaType) {
    case MediaType::video:
      return "video";
  }
  return "video";
}

}  // namespace platform::camera
