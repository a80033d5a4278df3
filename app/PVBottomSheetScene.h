#pragma once

#include <memory>

namespace keyvant {

class PVBottomSheetController;

// The bottom sheet's scene layout, built in code: a dimmed full-screen root with the card at the
// bottom holding the title and the option table with its "PVBottomSheetCell" prototype, the
// table's data source and delegate wired to the sheet.
class PVBottomSheetScene {
 public:
  static void loadViews(const std::shared_ptr<PVBottomSheetController>& sheet);
};

}  // namespace keyvant
