#pragma once

#include <memory>

namespace keyvant {

class PVBottomSheetController;

// Hears which option of a bottom sheet was tapped; closing the sheet is its task.
class PVBottomSheetDelegate {
 public:
  virtual ~PVBottomSheetDelegate() = default;

  virtual void didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController,
                                int index) = 0;
};

}  // namespace keyvant
