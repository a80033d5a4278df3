#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/ReloadAuthCodes.h"
#include "app/PVBottomSheetDelegate.h"
#include "app/Paging.h"
#include "app/ScanQRDelegate.h"
#include "app/coachMarksAssets.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Timer;
}

namespace platform::ui {
class BarButtonItem;
class Button;
class Label;
class LayoutConstraint;
class LongPressGestureRecognizer;
class TableView;
}  // namespace platform::ui

namespace keyvant {

class PVAuthenticatorSecret;

// What the signed-in and the guest code lists share: the rows of the secret store with their
// codes redrawn once a second, adding by scan or by hand, the long-press menu that edits or
// deletes a row, copying a code, and the coach marks. Main queue only.
class AuthCodeListController : public platform::ui::ViewController,
                               public Paging,
                               public ScanQRDelegate,
                               public ReloadAuthCodes,
                               public PVBottomSheetDelegate,
                               public platform::ui::CoachMarksDataSource,
                               public platform::ui::CoachMarksDelegate,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public platform::ui::GestureRecognizerDelegate {
 public:
  static constexpr double kRowHeight = 148;
  static constexpr double kRedrawSeconds = 1.0;
  static constexpr double kLongPressSeconds = 0.5;

  ~AuthCodeListController() override;

  std::weak_ptr<platform::ui::LayoutConstraint> tableAuthCodesTop;
  std::weak_ptr<platform::ui::LayoutConstraint> heightLabelSync;
  std::weak_ptr<platform::ui::LayoutConstraint> heightButtonSync;
  std::weak_ptr<platform::ui::Button> buttonSync;
  std::weak_ptr<platform::ui::Label> labelPullDown;
  // The coach view of the layout, hidden; dismissCoackMarks() takes it away.
  std::weak_ptr<platform::ui::View> viewCoachMarks;
  // Holds the last-synced text and the sync button above the rows.
  std::weak_ptr<platform::ui::View> viewSync;
  std::weak_ptr<platform::ui::Label> labelToast;
  std::weak_ptr<platform::ui::View> viewEmptyState;
  std::weak_ptr<platform::ui::Label> titleAuthenticatorEmpty;
  std::weak_ptr<platform::ui::Label> subTitleEmptyState;
  // The navigation bar's add button: the add choices without a title.
  std::weak_ptr<platform::ui::BarButtonItem> buttonAdd;
  std::weak_ptr<platform::ui::TableView> tableAuthCodes;

  std::vector<std::shared_ptr<PVAuthenticatorSecret>> secretObjectsArray;
  std::shared_ptr<platform::Timer> timer;
  // Left from the list's copied-code banner, which the toast replaced.
  double staticTimeStamp = 0;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tap = std::make_shared<platform::ui::TapGestureRecognizer>();
  double viewCopiedY = 0;
  bool viewCopiedAnimating = false;
  std::shared_ptr<platform::ui::TapGestureRecognizer> tapGesture = std::make_shared<platform::ui::TapGestureRecognizer>();
  std::shared_ptr<platform::ui::TapGestureRecognizer> emptyStateTapGesture;
  // Whether the layout's coach view still has to be seen.
  bool shouldShowCoachMarks = false;
  std::shared_ptr<platform::ui::LongPressGestureRecognizer> longPress;
  // The row whose menu is open, none for the add menu; its entry is kept by its own key, so a
  // reload before the choice cannot move the choice to another entry.
  std::optional<int> selectedIndex;
  std::optional<AuthenticatorEntryKey> selectedEntry;
  bool tableShown = false;
  std::shared_ptr<platform::ui::CoachMarksController> coachMarksController =
      std::make_shared<platform::ui::CoachMarksController>();
  std::vector<coachMarksAssets> coachMarksAssetsArray;

  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  void loadView() override;
  void viewDidLoad() override;

  virtual void setTitles();
  virtual void loadCodeTable();
  void updateTableView();
  virtual void clickSync() = 0;
  void handleLongPress();
  void addNewCode();
  void dummyButtonAddCode();
  void didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController, int index) override;
  void didSelectAuthCode(const std::shared_ptr<PVAuthenticatorSecret>& entry);
  void didDeleteAuthCode(const std::shared_ptr<PVAuthenticatorSecret>& entry);
  void didScanQRCodeWithSecret(const std::string& secret) override;
  void reloadCodes() override { loadCodeTable(); }
  void showCoachMarksIfNeeded();
  void dismissCoackMarks();

  // Whether a scanned text carries a query item named exactly "secret".
  static bool isSecretText(const std::string& text);
  // The entry a scanned text becomes; absent unless it names a secret in an "otpauth://totp/" text
  // whose algorithm, digits and period make codes.
  static std::shared_ptr<PVAuthenticatorSecret> scannedEntry(const std::string& text);

  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kRowHeight;
  }
  double estimatedHeightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kRowHeight;
  }
  void willDisplay(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                   const platform::ui::IndexPath& indexPath) override;
  void didEndDisplaying(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                        const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  bool shouldReceiveTouch(platform::ui::GestureRecognizer&,
                          const std::shared_ptr<platform::ui::View>&) override {
    return true;
  }

  int numberOfCoachMarks(platform::ui::CoachMarksController&) override;
  platform::ui::CoachMark coachMarkAt(platform::ui::CoachMarksController& controller, int index) override;
  void didEnd(platform::ui::CoachMarksController& controller, bool skipped) override;

 protected:
  // The two user defaults that say the coach marks were seen.
  virtual std::pair<std::string, std::string> coachMarkKeys() const = 0;
  // Opens the scanner as the list's add option asks.
  virtual void openScanner() = 0;
  // Hook for the list's own text above the rows.
  virtual void showLastSynced() {}
  void presentScanner();
  void collapseSyncButton();
  void showEmptyState();
  void showToast(const std::string& message, bool isSuccess);
  // The row's entry as stored now; none when the row is gone.
  std::shared_ptr<PVAuthenticatorSecret> entryAt(int row) const;

 private:
  void showAddSheet(const std::string& title);
  void actOnSheetChoice(int index);
  void startRedrawTimer();
  void stopRedrawTimer();
  // Moves secrets kept on the current account's record into the store, once per load; true when
  // the store now holds them.
  bool migrateRecordSecrets();

  int pageNumber_ = 0;
};

}  // namespace keyvant
