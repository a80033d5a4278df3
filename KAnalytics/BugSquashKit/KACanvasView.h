#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace kanalytics {

// Told when the annotation overlay gains a layer.
class viewChangeProtocol {
 public:
  virtual ~viewChangeProtocol() = default;
  virtual void subviewChanged() = 0;
};

// The transparent overlay laid over the screenshot; every annotation tool is a view inside it.
class KACanvasView : public platform::ui::View {
 public:
  using View::View;

  std::shared_ptr<viewChangeProtocol> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<viewChangeProtocol> delegate) { delegate_ = std::move(delegate); }

  void didAddSubview(const std::shared_ptr<platform::ui::View>& subview) override;

 private:
  std::weak_ptr<viewChangeProtocol> delegate_;
};

}  // namespace kanalytics
