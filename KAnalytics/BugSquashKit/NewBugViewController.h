#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class Image;
}

namespace kanalytics {

class DrawViewControllerDelegate;

// The feedback form: what the bug-report kit sets before presenting it. The form's own screen
// is not built yet.
class NewBugViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kNibName = "NewBugViewController";

  // The report kind (0 bug with screenshot, 1 feedback, 2 help) and how it was opened (0 shake
  // sheet, 1 programming interface).
  std::int64_t feedbackType() const { return feedbackType_; }
  void setFeedbackType(std::int64_t type) { feedbackType_ = type; }
  std::int64_t actionType() const { return actionType_; }
  void setActionType(std::int64_t type) { actionType_ = type; }
  bool showsFullScreen() const { return showsFullScreen_; }
  void setShowsFullScreen(bool value) { showsFullScreen_ = value; }
  const std::shared_ptr<const platform::ui::Image>& bugScreenshot() const { return bugScreenshot_; }
  void setBugScreenshot(std::shared_ptr<const platform::ui::Image> image) { bugScreenshot_ = std::move(image); }
  const std::string& topViewControllername() const { return topViewControllername_; }
  void setTopViewControllername(std::string name) { topViewControllername_ = std::move(name); }
  std::shared_ptr<DrawViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<DrawViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  std::int64_t feedbackType_ = 0;
  std::int64_t actionType_ = 0;
  bool showsFullScreen_ = false;
  std::shared_ptr<const platform::ui::Image> bugScreenshot_;
  std::string topViewControllername_;
  std::weak_ptr<DrawViewControllerDelegate> delegate_;
};

}  // namespace kanalytics
