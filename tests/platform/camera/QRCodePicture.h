#pragma once

#include <string>
#include <vector>

namespace cameratest {

// Netpbm pictures of QR codes made with libqrencode, side by side on a white background.
class QRCodePicture {
 public:
  // A grey map ("P5").
  static std::string greyMap(const std::vector<std::string>& texts);
  // A pixel map ("P6"): dark blue codes on a light yellow background.
  static std::string pixelMap(const std::vector<std::string>& texts);
};

}  // namespace cameratest
