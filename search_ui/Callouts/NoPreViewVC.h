#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// What the iPad detail pane shows for a result without a callout: a message.
class NoPreViewVC : public KSViewController {
 public:
  static constexpr const char* kStoryboardName = "SearchKit_NoPreViewVC";

  // The initial screen of its storyboard; none when that is not a placeholder.
  static std::shared_ptr<NoPreViewVC> vcFromStoryBoard();

  std::weak_ptr<platform::ui::Label> messageLabel;
  std::string message;

  void loadView() override;
  void viewDidLoad() override;
  std::string displayName() const override { return "NoPreViewVC"; }
};

}  // namespace searchkit
