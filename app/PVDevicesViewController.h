#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/DeletePrimaryDelegate.h"
#include "app/PVBottomSheetDelegate.h"
#include "app/coachMarksAssets.h"
#include "platform/foundation/Error.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class LoadFailureView;
class PVDevice;
class PVView;

// The account's devices: the primary one on a card, the others in a table with this phone first.
// A row can be made primary or deleted; the primary device can be deleted once a successor is
// chosen. Every change is followed by a fresh download of the list.
class PVDevicesViewController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public PVBottomSheetDelegate,
                                public DeletePrimaryDelegate,
                                public platform::ui::CoachMarksDataSource,
                                public platform::ui::CoachMarksDelegate {
 public:
  enum class DeviceActions { Delete = 0, MakePrimary = 1 };

  std::weak_ptr<platform::ui::Button> buttonDeletePrimary;
  std::weak_ptr<platform::ui::TableView> tableDevices;
  std::weak_ptr<PVView> viewPrimary;
  std::weak_ptr<platform::ui::Label> labelPrimaryDeviceName;
  std::weak_ptr<platform::ui::Label> labelPrimaryDeviceModel;
  std::weak_ptr<platform::ui::Label> labelSecondaryDevices;
  std::weak_ptr<platform::ui::ImageView> imagePrimaryDevice;
  std::weak_ptr<platform::ui::Label> titlePrimary;
  std::weak_ptr<platform::ui::Label> labelPrimaryCreatedTime;
  std::shared_ptr<PVDevice> mainPrimaryDevice;
  std::vector<std::shared_ptr<PVDevice>> arrayDevices;
  platform::ui::CoachMarksController coachMarksController;
  std::vector<coachMarksAssets> coachMarksAssetsArray;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  void getDeviceList();
  void coachMarks();
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  void makePrimary(const std::shared_ptr<PVDevice>& device);
  void deletePrimaryDevice();
  void deleteDevice(const std::shared_ptr<PVDevice>& device);
  void showDeletePopUp(const std::shared_ptr<PVDevice>& device);
  void showPrimaryPopUp(const std::shared_ptr<PVDevice>& device);
  // None while the account cannot change its devices from here.
  std::optional<std::vector<DeviceActions>> getOptionsForDevice(const PVDevice& selectedDevice) const;

  void didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController, int index) override;
  void didDeletePrimary(const std::shared_ptr<platform::ui::ViewController>& vc) override;
  int numberOfCoachMarks(platform::ui::CoachMarksController& controller) override;
  platform::ui::CoachMark coachMarkAt(platform::ui::CoachMarksController& controller, int index) override;
  void didEnd(platform::ui::CoachMarksController& controller, bool skipped) override;

 private:
  void showList(const std::vector<std::shared_ptr<PVDevice>>& devices);
  void showErrorLater(const platform::Error& error);

  std::weak_ptr<LoadFailureView> loadFailure_;
  // A list came since the screen was made: the card and table show it.
  bool listShown_ = false;
};

}  // namespace keyvant
