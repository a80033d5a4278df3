#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

// The system's share sheet for text items, with no activities of the app's own. The subject is
// the subject line for targets that have one (mail).
class ActivityViewController : public ViewController {
 public:
  explicit ActivityViewController(std::vector<std::string> activityItems) : items_(std::move(activityItems)) {}

  const std::vector<std::string>& activityItems() const { return items_; }
  const std::optional<std::string>& subject() const { return subject_; }
  void setSubject(std::optional<std::string> subject) { subject_ = std::move(subject); }

 private:
  std::vector<std::string> items_;
  std::optional<std::string> subject_;
};

}  // namespace platform::ui
