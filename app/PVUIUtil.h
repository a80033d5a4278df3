#pragma once

#include <memory>

namespace keyvant {

// Swaps the window's root screen.
class PVUIUtil {
 public:
  static std::shared_ptr<PVUIUtil> shared();

  // Asynchronously on the main queue: the account chooser when an account is saved, otherwise
  // the signed-out start, as the key window's root.
  void showAccountChooserIfNeeded();
};

}  // namespace keyvant
