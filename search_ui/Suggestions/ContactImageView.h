#pragma once

#include "platform/ui/ImageView.h"

namespace searchkit {

// The circular photo view of a person, in the result cell's image colours with a 1-point border;
// contact rows and result rows show photos in one. It redraws its colours when the appearance
// changes between light and dark.
class ContactImageView : public platform::ui::ImageView {
 public:
  explicit ContactImageView(platform::ui::Rect frame);
  ContactImageView();

  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  void setUp();
};

}  // namespace searchkit
