#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class GestureRecognizer;
class Label;
class LayoutConstraint;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class PVBottomSheetDelegate;
class PVView;

// A titled list of options on a card at the bottom of the screen, with optional icons and a tick
// on the selected row. A tapped row moves the tick and goes to the delegate, which closes the
// sheet; a tap outside the card closes it without telling anyone. Made from the scene
// "PVBottomSheetController" of the presenting screen's storyboard.
class PVBottomSheetController : public platform::ui::ViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr const char* kSceneIdentifier = "PVBottomSheetController";
  static constexpr double kRowHeight = 60;

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::TableView> tableOptions;
  std::weak_ptr<platform::ui::LayoutConstraint> tableHeight;
  std::weak_ptr<platform::ui::LayoutConstraint> titleLabelHeight;
  std::weak_ptr<PVView> contentView;

  // The presenter's context for this sheet; delegates read it back.
  std::any userInfo;
  std::vector<std::string> options;
  // One image name per option.
  std::optional<std::vector<std::string>> arrayImages;
  std::string optionsTitle = "Select";
  std::optional<int> selectedIndex;
  // A hexadecimal colour painted behind each icon.
  std::optional<std::string> imageTintColor;
  // Held strongly: often the presenting screen, which lets go of the sheet once it is closed.
  std::shared_ptr<PVBottomSheetDelegate> delegate;

  // Closes the sheet without animation; the delegate is not told.
  virtual void dismissView();

  int numberOfSections(platform::ui::TableView& tableView) override;
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  // Only touches outside the card close the sheet.
  bool shouldReceiveTouch(platform::ui::GestureRecognizer& recognizer,
                          const std::shared_ptr<platform::ui::View>& touchedView) override;

  void loadView() override;
  void viewDidLoad() override;
};

}  // namespace keyvant
