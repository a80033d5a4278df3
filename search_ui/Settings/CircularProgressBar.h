#pragma once

#include "platform/ui/View.h"

namespace searchkit {

// The settings' ring of download progress; the download screen only shows it, without a value.
class CircularProgressBar : public platform::ui::View {
 public:
  using View::View;
};

}  // namespace searchkit
