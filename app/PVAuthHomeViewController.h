#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Paging.h"
#include "app/ScanQRDelegate.h"
#include "app/ShowScanQRScreen.h"
#include "app/SwitchAccountDelegate.h"
#include "app/coachMarksAssets.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform {
struct Error;
}

namespace platform::ui {
class Button;
class Color;
class ImageView;
class Label;
class ScrollView;
class TableView;
class TapGestureRecognizer;
class View;
class VisualEffectView;
}  // namespace platform::ui

namespace keyvant {

class PVUser;
class SearchUIUtil;
class SlideInPresentationManager;

// The home of the current account: its name and address, one card for its sign-in state (no MFA,
// recovery, primary or secondary device), the strip of the other accounts, the shortcuts to its
// devices, sessions and backup codes, QR sign-in approval and its own code, and first-run coach
// marks. Every redraw starts again from the stored account. Main queue only.
class PVAuthHomeViewController : public platform::ui::ViewController,
                                 public Paging,
                                 public SwitchAccountDelegate,
                                 public ScanQRDelegate,
                                 public ShowScanQRScreen,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate,
                                 public platform::ui::CoachMarksDataSource,
                                 public platform::ui::CoachMarksDelegate {
 public:
  static constexpr double kRowHeight = 84;
  static constexpr double kFlagSegueDelaySeconds = 0.5;

  std::weak_ptr<platform::ui::View> viewRestrictSignin;
  std::weak_ptr<platform::ui::Label> labelLastSynced;
  std::vector<std::string> arrayRows;
  std::vector<std::string> arrayRowImages;
  std::shared_ptr<PVUser> thisUser;
  std::shared_ptr<platform::ui::TapGestureRecognizer> multiAccountsTapGesture;
  std::shared_ptr<platform::ui::TapGestureRecognizer> restrictSigninTapGesture;

  std::weak_ptr<platform::ui::Button> buttonSearch;
  std::weak_ptr<platform::ui::Button> buttonAddAccount;
  std::weak_ptr<platform::ui::View> viewTPAuthBG;
  std::weak_ptr<platform::ui::Button> buttonOfflineSignin;
  std::weak_ptr<platform::ui::View> viewUserOptions;
  std::weak_ptr<platform::ui::View> stackView;
  std::weak_ptr<platform::ui::View> viewMFABG;
  std::weak_ptr<platform::ui::ImageView> imageUser;
  std::weak_ptr<platform::ui::Label> labelUserName;
  std::weak_ptr<platform::ui::Label> labelEmail;
  std::weak_ptr<platform::ui::Label> labelRecoveryUserName;
  std::weak_ptr<platform::ui::Label> labelRecoveryEmail;
  std::weak_ptr<platform::ui::Button> buttonEdit;
  std::weak_ptr<platform::ui::Button> buttonSigninPref;
  std::weak_ptr<platform::ui::Label> labelMFATitle;
  std::weak_ptr<platform::ui::View> viewBannerRecovery;
  std::weak_ptr<platform::ui::View> viewBannerTPAuth;
  std::weak_ptr<platform::ui::View> viewNoMFA;
  std::weak_ptr<platform::ui::Button> buttonNoMFA_setUP;
  std::weak_ptr<platform::ui::Label> labelNoMFA;
  std::weak_ptr<platform::ui::View> viewMFA;
  std::weak_ptr<platform::ui::Label> labelPasswordless;
  std::weak_ptr<platform::ui::Label> labelBiometric;
  std::weak_ptr<platform::ui::Label> labelPreference;
  std::weak_ptr<platform::ui::ImageView> imagePasswordless;
  std::weak_ptr<platform::ui::ImageView> imageBiometric;
  std::weak_ptr<platform::ui::ImageView> imagePreference;
  std::weak_ptr<platform::ui::View> viewRecovery;
  std::weak_ptr<platform::ui::View> viewRecoveryContent;
  std::weak_ptr<platform::ui::Label> labelRecovery_Title;
  std::weak_ptr<platform::ui::Label> labelRecovery_pref;
  std::weak_ptr<platform::ui::Button> buttonRecovery_makeSecondary;
  std::weak_ptr<platform::ui::Button> buttonRecovery_makeSecondary_Arrow;
  std::weak_ptr<platform::ui::ImageView> imageRecovery_mode;
  std::weak_ptr<platform::ui::ImageView> imageRecovery_password;
  std::weak_ptr<platform::ui::ImageView> imageRecovery_biometric;
  std::weak_ptr<platform::ui::TableView> tableAuth;
  std::weak_ptr<platform::ui::ScrollView> scrollViewHome;
  std::weak_ptr<platform::ui::Label> noMFAUserName;
  std::weak_ptr<platform::ui::Label> noMFAEmail;
  std::weak_ptr<platform::ui::ImageView> imageNoMFAProfile;
  std::weak_ptr<platform::ui::ImageView> imageUserRecovery;
  std::weak_ptr<platform::ui::View> viewSecondary;
  std::weak_ptr<platform::ui::View> viewSecondaryMFAContent;
  std::weak_ptr<platform::ui::View> viewSecondaryProfile;
  std::weak_ptr<platform::ui::ImageView> imageUserSecondary;
  std::weak_ptr<platform::ui::Label> labelSecondaryUserName;
  std::weak_ptr<platform::ui::Label> labelSecondaryEmail;
  // The secondary card's own heading: the primary card's sits in a view hidden with it.
  std::weak_ptr<platform::ui::Label> labelSecondaryMFATitle;
  std::weak_ptr<platform::ui::Label> labelSecondaryPasswordPref;
  std::weak_ptr<platform::ui::Label> labelSecondaryBiometric;
  std::weak_ptr<platform::ui::Label> labelSecondaryModePref;
  std::weak_ptr<platform::ui::ImageView> imageSecondaryPasswordPref;
  std::weak_ptr<platform::ui::ImageView> imageSecondaryModePref;
  std::weak_ptr<platform::ui::ImageView> imageSecondaryBiometric;
  std::weak_ptr<platform::ui::Button> buttonSecondaryScanQR;
  std::weak_ptr<platform::ui::View> viewMultiAccount;
  std::weak_ptr<platform::ui::ImageView> imageMC1;
  std::weak_ptr<platform::ui::ImageView> imageMC2;
  std::weak_ptr<platform::ui::Label> labelCount;

  std::shared_ptr<platform::ui::VisualEffectView> blurEffectView;
  std::shared_ptr<SearchUIUtil> searchUtil;
  std::vector<std::shared_ptr<PVUser>> allUsersArr;
  bool didVerifyBiometric = false;
  std::shared_ptr<platform::ui::CoachMarksController> coachMarksController =
      std::make_shared<platform::ui::CoachMarksController>();
  std::vector<coachMarksAssets> coachMarksAssetsArray;

  PVAuthHomeViewController();
  ~PVAuthHomeViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  // Home's one redraw: the strip, the labels, the card for the current account and the shortcuts.
  void setModeSetupView();
  void setAccountLabels();
  void design();
  void handleRefreshControl();
  void disableRestrictSignin();
  void showDIY();
  void search();
  void makeSecondary();
  void showTPScreen();
  void setupMFA();
  void changeModePref();
  void showRecoveryScreen();
  void problemSigning();
  void checkAndShowTOTP();
  void enablePasswordless();
  void didSwitchAccount(const std::shared_ptr<platform::ui::ViewController>& viewController) override;
  void setUpMFAForCurrentAccount() override { setupMFA(); }

  // The account strip and the photos.
  void setupMultiAccountsView();
  void resetAllUserImages();
  void fetchUserImage(const std::string& kuid,
                      const std::vector<std::weak_ptr<platform::ui::ImageView>>& images);
  void setImage(const std::shared_ptr<platform::ui::ImageView>& imageView,
                const std::optional<platform::Data>& data);
  void showMultiAccounts();
  void addNewAccount();
  void showManageAccount();

  // QR sign-in approval.
  void scanQR();
  void checkAndShowScanQR();
  void showScreenForSigningIn();
  void showScanScreen();
  void showScanQRScreen(const std::shared_ptr<platform::ui::ViewController>& viewController) override;
  void didScanQRCodeWithSecret(const std::string& secret) override;
  // Approves the sign-in of the scanned text for `kuid` under the overlay.
  void verifyQRCode(const std::string& kuid, const std::string& code, const std::string& accountURL);

  // Coach marks.
  void prepareCoachMarks();
  int numberOfCoachMarks(platform::ui::CoachMarksController& controller) override;
  platform::ui::CoachMark coachMarkAt(platform::ui::CoachMarksController& controller, int index) override;

  // Shortcuts table.
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate();

 private:
  std::weak_ptr<PVAuthHomeViewController> weakSelf();
  void drawNoMFACard();
  void drawRecoveryCard(const PVUser& user);
  void drawPrimaryCard(const PVUser& user);
  void drawSecondaryCard(const PVUser& user);
  // The rows the primary and secondary cards share, each card with its own outlets and tint.
  struct DeviceCardRows {
    std::weak_ptr<platform::ui::Label> password;
    std::weak_ptr<platform::ui::ImageView> passwordIcon;
    std::weak_ptr<platform::ui::Label> biometry;
    std::weak_ptr<platform::ui::ImageView> biometryIcon;
    std::weak_ptr<platform::ui::Label> mode;
    std::weak_ptr<platform::ui::ImageView> modeIcon;
    std::weak_ptr<platform::ui::Button> scan;
  };
  void drawDeviceCardRows(const PVUser& user, const DeviceCardRows& rows, const platform::ui::Color& tint);
  // The launch sync of the current account; its success redraws, its failure ends the overlay and
  // the pull-to-refresh and says why.
  void syncCurrentAccount();
  void launchSyncFailed(const platform::Error& error);
  void performSegueLater(const std::string& identifier);

  int pageNumber_ = 0;
  platform::NotificationToken updateHomeObservation_;
  std::shared_ptr<SlideInPresentationManager> slideInTransitioningDelegate_;
  void drawPhoto(const std::string& kuid, const std::optional<platform::Data>& bytes);

  // The account each photo view was last asked to show, so a late download for another one does
  // not draw over it.
  std::map<const platform::ui::ImageView*, std::pair<std::string, std::weak_ptr<platform::ui::ImageView>>>
      photoViews_;
  // The accounts whose photo is being downloaded.
  std::set<std::string> photoDownloads_;
  // An owner check passed on the way to the scanner, in the scan under way.
  bool scanOwnerCheckPassed_ = false;
};

}  // namespace keyvant
