#pragma once

#include <memory>

#include "platform/ui/TextField.h"

namespace searchkit {

// The results screen's query field in the navigation bar: the query, the mentioned contact's
// round photo (unfolding into a name chip) on the left, and the selected tab's filter chip on the
// right. It keeps no query state: it reads and writes the shared search state. Main queue only.
class ResultVCSearchBar : public platform::ui::TextField {
 public:
  static constexpr int kFilterButtonTag = 1020304;
  static constexpr const char* kContactViewIdentifier = "resultsMentionPhoto";
  static constexpr const char* kNameChipIdentifier = "resultsMentionName";
  static constexpr const char* kNameChipCloseIdentifier = "resultsMentionClose";

  // A bar of `frame`, set up.
  static std::shared_ptr<ResultVCSearchBar> make(platform::ui::Rect frame = {});
  // Not set up: `make` and `awakeFromNib` do that, once the bar is shared.
  explicit ResultVCSearchBar(platform::ui::Rect frame = {}) : TextField(frame) {}

  // The mention photo's inset from the bar's top and bottom.
  double contactViewPadding = 4;

  void awakeFromNib() override;
  // Styles the bar and builds both sides.
  void setUp();
  // The placeholder of the screen's current tab, and the mention photo or nothing.
  void updateLeftView();
  // The selected tab's filter chip, or nothing on the All and contacts tabs and without tabs.
  void updateRightView();
  std::shared_ptr<platform::ui::View> createContactView(platform::ui::Rect frame);
  // Unfolds the photo into the name chip.
  void contactTouched();
  // Folds the name chip back into the photo.
  void CloseNameLable();

  platform::ui::Size intrinsicContentSize() const override;
  platform::ui::Rect textRect(platform::ui::Rect bounds) const override;
  platform::ui::Rect placeholderRect(platform::ui::Rect bounds) const override { return textRect(bounds); }
  platform::ui::Rect editingRect(platform::ui::Rect bounds) const override { return textRect(bounds); }
};

}  // namespace searchkit
