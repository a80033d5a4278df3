#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace searchkit {

// The base of views whose content is laid out in a nib of their own class name in the kit's
// bundle, the content pinned to all four edges. A missing nib is a packaging fault.
class NibView : public platform::ui::View {
 public:
  using View::View;

  // A view of that kind with a frame, its content loaded.
  template <typename Kind>
  static std::shared_ptr<Kind> make(platform::ui::Rect frame = {}) {
    auto view = std::make_shared<Kind>(frame);
    view->xibSetup();
    return view;
  }

  const std::shared_ptr<platform::ui::View>& view() const { return view_; }
  void xibSetup();
  // Headless layout does not solve the edge constraints; this keeps the content where they hold it.
  void layoutSubviews() override;

 private:
  std::shared_ptr<platform::ui::View> view_;
};

}  // namespace searchkit
