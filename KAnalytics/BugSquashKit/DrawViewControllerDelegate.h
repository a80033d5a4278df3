#pragma once

namespace kanalytics {

// Told by the feedback form when it has closed.
class DrawViewControllerDelegate {
 public:
  virtual ~DrawViewControllerDelegate() = default;
  virtual void didFinishEditing(bool finished) = 0;
};

}  // namespace kanalytics
