#pragma once

#include <memory>
#include <vector>

#include "app/DeletePrimaryDelegate.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class LayoutConstraint;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class PVDevice;

// The sheet on which the user picks the device that takes over from the primary device being
// deleted; deletion and hand-over are one request. A tap outside the card closes it; past the
// screen's height the card stops short of its top and its list scrolls.
class PVSelectPrimaryViewController : public platform::ui::ViewController,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate,
                                      public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double kCardExtraHeight = 115;

  std::shared_ptr<PVDevice> primaryDevice;
  std::vector<std::shared_ptr<PVDevice>> arrayDevices;
  std::shared_ptr<PVDevice> selectedDevice;
  std::shared_ptr<DeletePrimaryDelegate> delegate;
  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::TableView> tableDevices;
  std::weak_ptr<platform::ui::View> viewContent;
  std::weak_ptr<platform::ui::LayoutConstraint> heightViewContent;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void dismissView();
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  // Deletes the primary device in favour of the selected one; nothing without both.
  void makePrimary();
  bool shouldReceiveTouch(platform::ui::GestureRecognizer& recognizer,
                          const std::shared_ptr<platform::ui::View>& touchedView) override;

 private:
  // The card as tall as its rows ask, and as the screen lets it be.
  double contentHeight() const;
  double cardHeight();
};

}  // namespace keyvant
