#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {

class PresentationController;

// The view over the whole window that holds one presented screen; its layout is the
// presentation controller's to hear.
class TransitionContainerView : public View {
 public:
  TransitionContainerView(Rect frame, const std::shared_ptr<PresentationController>& presentationController);

  void layoutSubviews() override;

 private:
  std::weak_ptr<PresentationController> presentationController_;
};

}  // namespace platform::ui
