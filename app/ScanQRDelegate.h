#pragma once

#include <string>

namespace keyvant {

// Hears the text of the QR code the scanner read, while the scanner is still presented.
class ScanQRDelegate {
 public:
  virtual ~ScanQRDelegate() = default;
  virtual void didScanQRCodeWithSecret(const std::string& secret) = 0;
};

}  // namespace keyvant
