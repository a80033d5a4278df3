#pragma once

#include <memory>

#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class TapGestureRecognizer;
}  // namespace platform::ui

namespace keyvant {

class PVSwitch;

// The sync settings: whether sync is on and which signed-in account keeps the synced codes. Each
// appearance reads both from the user defaults again and repairs a preferred account that is
// missing or signed out. Main queue only.
class PVTPASettingsViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kChooserSegue = "PVTPAChooserViewController";

  std::weak_ptr<platform::ui::Label> labelCellTitle;
  std::weak_ptr<platform::ui::Label> labelCellSubTitle;
  std::weak_ptr<PVSwitch> switchEnable;
  std::weak_ptr<platform::ui::Label> labelPreferredAccount;
  std::weak_ptr<platform::ui::View> viewPreferredSyncAccount;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tapGesture;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void changePreferedAccount();
  // The switch's handler; the switch takes no touches, so only a caller of its own runs it.
  void switchSync();

 private:
  void setLabels();
  void enableSync();
  void confirmDisableSync();
  void disableSync();
  void showError(const platform::Error& error);
};

}  // namespace keyvant
