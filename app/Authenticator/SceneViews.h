#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/Rect.h"
#include "platform/ui/View.h"

namespace keyvant {

// A new view of that kind and frame, added to `parent`: the authenticator scenes are laid out in code.
template <class View>
std::shared_ptr<View> addSceneView(const std::shared_ptr<platform::ui::View>& parent,
                                   platform::ui::Rect frame) {
  auto view = std::make_shared<View>(frame);
  parent->addSubview(view);
  return view;
}

// The outlet's text, when the label is still there.
inline void setSceneText(const std::weak_ptr<platform::ui::Label>& outlet, const std::string& text) {
  if (const auto label = outlet.lock()) label->setText(text);
}

}  // namespace keyvant
