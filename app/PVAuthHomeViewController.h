#pragma once

#include <memory>

#include "app/Paging.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
}

namespace keyvant {

// The home screen of the signed-in account: who is signed in and how the account's sign-ins are
// confirmed.
class PVAuthHomeViewController : public platform::ui::ViewController, public Paging {
 public:
  void loadView() override;
  void viewDidLoad() override;

  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  // Draws the account's cards again from the current account as it is stored now.
  void setModeSetupView();

  std::shared_ptr<platform::ui::Label> labelUserEmail() const { return labelUserEmail_.lock(); }
  std::shared_ptr<platform::ui::Label> labelModeDetails() const { return labelModeDetails_.lock(); }

 private:
  int pageNumber_ = 0;
  std::weak_ptr<platform::ui::Label> labelUserEmail_;
  std::weak_ptr<platform::ui::Label> labelModeDetails_;
};

}  // namespace keyvant
