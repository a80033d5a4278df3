#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::camera {

// Reads the QR codes in a picture file (a binary netpbm grey or pixel map), as the camera would
// see them held in front of it.
class QRCodeImageDecoder {
 public:
  static constexpr const char* kErrorDomain = "platform.camera.QRCodeImageDecoder";
  static constexpr int kUnreadableFile = 1;
  static constexpr int kUnsupportedImage = 2;
  static constexpr int kNoCode = 3;

  // The texts of the QR codes found, in the order found; empty, with the reason in `error`, when
  // the file cannot be read or holds none.
  static std::vector<std::string> decodeFile(const std::filesystem::path& path,
                                             std::optional<Error>* error = nullptr);
};

}  // namespace platform::camera
