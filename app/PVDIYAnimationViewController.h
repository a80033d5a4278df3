/*
 * Declares a card that its owner fills through public fields and places through the Paging number;
 * the fields have to be set before the view loads, because they are read at that point.
 */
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

// One feature card: its looping animation, title and description.
class PVDIYAnimationViewController : public platform::ui::ViewController, public Paging {
 public:
  static constexpr const char* kSceneIdentifier = "PVDIYAnimationViewController";

  std::weak_ptr<platform::ui::Label> labelTitle;
  std::weak_ptr<platform::ui::Label> labelSubTitle;
  std::weak_ptr<platform::ui::View> suvViewAnimation;
  // Absent, it keeps the two strings below from being shown as well.
  std::optional<std::string> animJson;
  std::optional<std::string> stringTitle;
  std::optional<std::string> stringSubTitle;

  // Stored for the owner's use; the card's own code does not act on it.
  int pageNumber() const override { return pageNumber_; }
  void setPageNumber(int pageNumber) override { pageNumber_ = pageNumber; }

  void loadView() override;
  void viewDidLoad() override;

 private:
  int pageNumber_ = 0;
};

}  // namespace keyvant
