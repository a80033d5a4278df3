#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuController.h"

namespace searchkit {

// The kit's label; the styled kinds take their font and colour from the current theme when made
// (through `make`, which runs the kind's own set-up) and again when woken from an archive. A
// label whose text may be copied shows the edit menu on a long press while the facade's text
// copy switch is on.
class KSLabel : public platform::ui::Label {
 public:
  // The edit-menu actions a label answers.
  static constexpr const char* kCopyAction = platform::ui::MenuController::kCopyAction;
  static constexpr const char* kHandleTestMenuItemAction = "HandleTestMenuItem";

  using Label::Label;

  template <typename Kind = KSLabel>
  static std::shared_ptr<Kind> make(platform::ui::Rect frame = {}) {
    auto label = std::make_shared<Kind>(frame);
    label->setupLabel();
    return label;
  }

  void awakeFromNib() override;
  virtual void setupLabel() {}
  // A long press of 0.3 s shows the menu; each call adds one more recogniser.
  virtual void enableTextCopy();

  bool canBecomeFirstResponder() const override { return true; }
  // Copy by the switch, the test item always, nothing else.
  bool canPerformAction(const std::string& action) const override;
  // The menu's copy runs copy().
  void performAction(const std::string& action) override;
  // Highlights the text and shows the edit menu over the label, once while it is up.
  void showMenu();
  // The text on the general pasteboard and the menu hidden; nothing without text.
  void copy();
  // Back to plain text, with no attribute left, and no more watching the menu.
  void didHideMenuController();
  void HandleTestMenuItem() {}

 private:
  std::vector<platform::NotificationToken> menuObservations_;
};

class KSTitleLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

class KSSubtitleLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

class KSLargeSubtitleLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

class KSHeaderLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

}  // namespace searchkit
