#pragma once

#include <memory>

#include "platform/ui/Rect.h"
#include "platform/ui/View.h"

namespace keyvant {

// A new view of that kind and frame, added to `parent`: the authenticator scenes are laid out in code.
template <class View>
std::shared_ptr<View> addSceneView(const std::shared_ptr<platform::ui::View>& parent, platform::ui::Rect frame) {
  auto view = std::make_shared<View>(frame);
  parent->addSubview(view);
  return view;
}

}  // namespace keyvant
