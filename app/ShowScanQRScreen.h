#pragma once

#include <memory>

namespace platform::ui {
class ViewController;
}

namespace keyvant {

// Opens the QR scanner in place of the screen that asks.
class ShowScanQRScreen {
 public:
  virtual ~ShowScanQRScreen() = default;
  virtual void showScanQRScreen(const std::shared_ptr<platform::ui::ViewController>& viewController) = 0;
};

}  // namespace keyvant
