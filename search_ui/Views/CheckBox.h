#pragma once

#include <memory>
#include <optional>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace searchkit {

// The square tick box of the filter screens: a white tick on the button tint while ticked, white
// otherwise. It squares itself: both sides become the shorter one.
class CheckBox : public platform::ui::View {
 public:
  explicit CheckBox(platform::ui::Rect frame = {});

  const std::shared_ptr<platform::ui::ImageView>& tickImageView() const { return tickImageView_; }
  const std::optional<bool>& status() const { return status_; }
  // Absent unticks like false; assigning what the box already shows changes nothing.
  void setStatus(std::optional<bool> status);

  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  void setUp();
  void updateStatus();
  bool isTickShown() const;
  void applyBorderColor();

  std::shared_ptr<platform::ui::ImageView> tickImageView_;
  std::optional<bool> status_;
};

}  // namespace searchkit
