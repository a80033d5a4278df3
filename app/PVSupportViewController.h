/*
 * Declares a page whose views are built in code and owned by the view tree, while the controller
 * holds them weakly. Each accessor locks one of those pointers, so a caller gets either a view
 * that stays alive while it is used or null. The page number is plain storage behind the Paging
 * interface and does not affect what is built.
 */
#pragma once

#include <memory>

#include "app/Paging.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

// The support page: a card of three actions (add a ticket, live chat, call) under the help-desk
// title, each icon in the accent colour. The actions have no behaviour yet.
class PVSupportViewController : public platform::ui::ViewController, public Paging {
 public:
  void loadView() override;
  void viewDidLoad() override;

  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  // loadView passes the addresses of these two as button targets, so a change of name or
  // parameters must be matched there.
  void addTicket() {}
  void showLiveChat() {}

  // Like the other accessors below, this is null until loadView has run and again once the view is
  // gone, so callers must test the result.
  std::shared_ptr<platform::ui::Label> labelTitleHelpa() const { return labelTitleHelpa_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonAdd() const { return buttonAdd_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonChat() const { return buttonChat_.lock(); }
  std::shared_ptr<platform::ui::Button> buttonCall() const { return buttonCall_.lock(); }
  std::shared_ptr<platform::ui::Label> labelChat() const { return labelChat_.lock(); }
  std::shared_ptr<platform::ui::Label> labelAdd() const { return labelAdd_.lock(); }
  std::shared_ptr<platform::ui::Label> labelCall() const { return labelCall_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageCall() const { return imageCall_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageAdd() const { return imageAdd_.lock(); }
  std::shared_ptr<platform::ui::ImageView> imageChat() const { return imageChat_.lock(); }
  std::shared_ptr<platform::ui::View> viewButtons() const { return viewButtons_.lock(); }

 private:
  // Stays 0 until setPageNumber is called.
  int pageNumber_ = 0;
  std::weak_ptr<platform::ui::Label> labelTitleHelpa_;
  std::weak_ptr<platform::ui::Button> buttonAdd_;
  std::weak_ptr<platform::ui::Button> buttonChat_;
  std::weak_ptr<platform::ui::Button> buttonCall_;
  std::weak_ptr<platform::ui::Label> labelChat_;
  std::weak_ptr<platform::ui::Label> labelAdd_;
  std::weak_ptr<platform::ui::Label> labelCall_;
  std::weak_ptr<platform::ui::ImageView> imageCall_;
  std::weak_ptr<platform::ui::ImageView> imageAdd_;
  std::weak_ptr<platform::ui::ImageView> imageChat_;
  std::weak_ptr<platform::ui::View> viewButtons_;
};

}  // namespace keyvant
