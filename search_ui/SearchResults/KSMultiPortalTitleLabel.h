#pragma once

#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// The portal name over a portal's section: the button tint, in the configured medium-bold font a
// little larger than the theme's title font.
class KSMultiPortalTitleLabel : public KSLabel {
 public:
  // What the name grows by over the theme's title font.
  static constexpr double kTitleGrowth = 1.5;

  using KSLabel::KSLabel;
  void setupLabel() override;
};

}  // namespace searchkit
