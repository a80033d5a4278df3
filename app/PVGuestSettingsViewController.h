/*
 * Declares a page controller that plays three further parts: a numbered page for Paging, and the
 * data source and the delegate of its own table. Its state is the two row arrays, the page number
 * and weak references to the views. The references are empty until loadView has run, and the
 * arrays until viewDidLoad has.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Paging.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class Control;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace platform::ui

namespace keyvant {

class PVView;
class RoundedButton;
class ViewEmbedder;

// The settings page of guest mode: a guest header with the app's version, the feedback row and
// the way into a first sign-in.
class PVGuestSettingsViewController : public platform::ui::ViewController,
                                      public Paging,
                                      public platform::ui::TableViewDataSource,
                                      public platform::ui::TableViewDelegate {
 public:
  // The heights are the same for all rows and headers: the delegate methods below return them
  // without looking at the index.
  static constexpr double kRowHeight = 70;
  static constexpr double kHeaderHeight = 16;

  // The outer index is the section and the inner one the row, so the outer size is the table's
  // number of sections.
  std::vector<std::vector<std::string>> arrayRows;
  std::vector<std::vector<std::string>> arrayImageNames;
  // The view tree owns the views and these members only observe them, so each use has to lock the
  // pointer and cope with null.
  std::weak_ptr<platform::ui::View> viewVersion;
  std::weak_ptr<platform::ui::ImageView> imageUser;
  std::weak_ptr<PVView> viewimageUser;
  std::weak_ptr<platform::ui::Label> labelUserName;
  std::weak_ptr<RoundedButton> buttonAddAccount;
  std::weak_ptr<platform::ui::TableView> tableSettingsOPtions;
  std::weak_ptr<platform::ui::Label> labelAppVersion;
  std::weak_ptr<platform::ui::View> viewProfileInfo;
  std::weak_ptr<platform::ui::Button> buttonSignup;
  std::weak_ptr<ViewEmbedder> containerView;

  // The number is only stored and handed back; nothing in this class acts on it, and it is 0 until
  // set.
  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void addAccountClicked(platform::ui::Control& sender);
  void editProfile(platform::ui::Control& sender);
  void signup(platform::ui::Control& sender);

  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView&, const platform::ui::IndexPath&) override { return kRowHeight; }
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& table, int section) override;
  double heightForHeader(platform::ui::TableView&, int) override { return kHeaderHeight; }
  void didSelectRow(platform::ui::TableView& table, const platform::ui::IndexPath& indexPath) override;

 private:
  void setLabelNames();
  // Returns before the styling is done, since the work is queued; a caller cannot rely on the
  // rounded corners straight afterwards.
  void design();

  int pageNumber_ = 0;
};

}  // namespace keyvant
