#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Paging.h"
#include "app/SettingsRow.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class Image;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace platform::ui

namespace keyvant {

class PVUser;

// The settings tab of the signed-in shell: the current account's header and the rows that lead to
// security, privacy, recovery, feedback, the tour and sign-out. A phone pushes the chosen screen;
// an iPad embeds it in `containerView`.
class PVSettingsViewController : public platform::ui::ViewController,
                                 public Paging,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 70;
  static constexpr double kHeaderHeight = 16;
  static constexpr const char* kShowChangePasswordKey = "showChangePassword";
  static constexpr const char* kShowRestrictSigninKey = "ShowRestrictSignin";

  std::vector<std::vector<SettingsRow>> arrayRows;
  std::weak_ptr<platform::ui::View> viewVersion;
  std::weak_ptr<platform::ui::View> viewProfileInfo;
  std::weak_ptr<platform::ui::ImageView> imageUser;
  std::weak_ptr<platform::ui::View> viewimageUser;
  std::weak_ptr<platform::ui::Label> labelUserName;
  std::weak_ptr<platform::ui::Label> labelEmail;
  std::weak_ptr<platform::ui::Label> labelAppVersion;
  std::weak_ptr<platform::ui::Button> buttonAddAccount;
  std::weak_ptr<platform::ui::TableView> tableSettingsOPtions;
  // Only on iPad.
  std::weak_ptr<platform::ui::View> containerView;
  std::shared_ptr<PVUser> user;

  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void setLabelNames();
  void checkAndSetImage();
  void setImage(std::shared_ptr<const platform::ui::Image> image);
  void tapPhoto();

  void securityTapped();
  void privacyTapped();
  void recoveryTapped();
  void feedback();
  void showTour();
  void logout();

  virtual void editProfile(platform::ui::Control& sender);
  // The version line of the settings headers, signed-in and guest.
  static std::string versionText();
  // Records the edit and pushes the profile form on `from`'s navigation stack; nothing without a
  // storyboard, stack or form.
  static void pushProfileForm(platform::ui::ViewController& from);
  // The clear gap above each card of the settings lists.
  static std::shared_ptr<platform::ui::View> sectionHeader(const platform::ui::TableView& table);
  void addAccountClicked(platform::ui::Control& sender);
  void changePasswordClicked(platform::ui::Control& sender);
  void showChangePassword();
  void prepare(platform::ui::StoryboardSegue& segue, const std::any& sender) override;

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override { return kRowHeight; }
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& table, int section) override;
  double heightForHeader(platform::ui::TableView&, int) override { return kHeaderHeight; }
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

  // The child screen embedded on iPad, for as long as it fills the container.
  std::shared_ptr<platform::ui::ViewController> embeddedChild() const { return embeddedChild_.lock(); }
  // The container empty again, its child gone: nor may it toast from a request still on its way.
  void closeEmbeddedChild();

 private:
  void design();
  void showChild(const std::string& identifier);

  int pageNumber_ = 0;
  std::weak_ptr<platform::ui::ViewController> embeddedChild_;
};

}  // namespace keyvant
