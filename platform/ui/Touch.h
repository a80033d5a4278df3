#pragma once

#include <memory>

#include "platform/ui/Point.h"

namespace platform::ui {

class View;

enum class TouchPhase { began, moved, ended, cancelled };

// One finger on the screen as the touch system's stand-in (a test or the device shell) reports
// it: the view it started on, and where it is and was in window coordinates.
class Touch {
 public:
  Touch(std::shared_ptr<View> view, Point locationInWindow, Point previousLocationInWindow, TouchPhase phase)
      : view_(std::move(view)), location_(locationInWindow), previous_(previousLocationInWindow), phase_(phase) {}

  std::shared_ptr<View> view() const { return view_.lock(); }
  TouchPhase phase() const { return phase_; }
  Point locationInView(const View& view) const;
  Point previousLocationInView(const View& view) const;

 private:
  std::weak_ptr<View> view_;
  Point location_;
  Point previous_;
  TouchPhase phase_;
};

}  // namespace platform::ui
