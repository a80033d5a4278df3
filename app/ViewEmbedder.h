#pragma once

#include "platform/ui/View.h"

namespace keyvant {

// A plain container for an embedded screen's view.
class ViewEmbedder : public platform::ui::View {
 public:
  using platform::ui::View::View;
};

}  // namespace keyvant
