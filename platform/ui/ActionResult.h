#pragma once

#include <string>

namespace platform::ui {

// What a driver action did: success, or a failure that says why.
class ActionResult {
 public:
  static ActionResult success() { return ActionResult(true, {}); }
  static ActionResult failure(std::string reason) { return ActionResult(false, std::move(reason)); }

  bool succeeded() const { return succeeded_; }
  explicit operator bool() const { return succeeded_; }
  // Empty on success.
  const std::string& failureReason() const { return reason_; }

 private:
  ActionResult(bool succeeded, std::string reason) : succeeded_(succeeded), reason_(std::move(reason)) {}

  bool succeeded_;
  std::string reason_;
};

}  // namespace platform::ui
