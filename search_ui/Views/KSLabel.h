#pragma once

#include <memory>

#include "platform/ui/Label.h"

namespace searchkit {

// The kit's label; the styled kinds take their font and colour from the current theme when made
// (through `make`, which runs the kind's own set-up).
class KSLabel : public platform::ui::Label {
 public:
  using Label::Label;

  template <typename Kind = KSLabel>
  static std::shared_ptr<Kind> make(platform::ui::Rect frame = {}) {
    auto label = std::make_shared<Kind>(frame);
    label->setupLabel();
    return label;
  }

  virtual void setupLabel() {}
};

class KSTitleLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

class KSSubtitleLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

class KSLargeSubtitleLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

class KSHeaderLabel : public KSLabel {
 public:
  using KSLabel::KSLabel;
  void setupLabel() override;
};

}  // namespace searchkit
