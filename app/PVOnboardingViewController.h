#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Paging.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
class View;
}  // namespace platform::ui

namespace keyvant {

// One page of the onboarding pager: a looping animation, a title and a subtitle.
class PVOnboardingViewController : public platform::ui::ViewController, public Paging {
 public:
  static constexpr const char* kSceneIdentifier = "PVOnboardingViewController";

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubTitle;
  std::weak_ptr<platform::ui::View> viewAnimation;
  std::optional<std::string> stringTitle;
  std::optional<std::string> stringSubTitle;
  std::optional<std::string> animJson;

  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  void loadView() override;
  void viewDidLoad() override;
  // Fades both labels in over a second.
  void showUpLabels();
  // Hides both labels at once.
  void hideLabels();

 private:
  int pageNumber_ = 0;
};

}  // namespace keyvant
