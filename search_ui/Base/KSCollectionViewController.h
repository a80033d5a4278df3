#pragma once

#include "platform/ui/CollectionViewController.h"
#include "search_ui/Base/KSStyledScreen.h"

namespace searchkit {

// The base of the kit's collection screens: styled as the table base, with light status-bar
// content always.
class KSCollectionViewController : public KSStyledScreen<platform::ui::CollectionViewController> {
 public:
  using KSStyledScreen::KSStyledScreen;

  bool isLightStatusBar() const { return true; }

  void viewDidLoad() override;

 protected:
  bool lightStatusBar() const override { return true; }
};

}  // namespace searchkit
