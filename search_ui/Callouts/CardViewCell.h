#pragma once

#include <memory>

#include "platform/ui/View.h"
#include "search_ui/Callouts/KeyValueTableViewCell.h"

namespace searchkit {

// A label over its value on a card, between two padding strips; a row of the Blastr subscriber
// card. It fills and links as the person card's rows do, but only phone, mail, web and HR profile
// labels become links, and a long press on the value shows the edit menu. Main thread only.
class CardViewCell : public KeyValueTableViewCell {
 public:
  static constexpr const char* kNibName = "CardViewCell";
  static constexpr double kLongPressDuration = 0.5;

  using KeyValueTableViewCell::KeyValueTableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;
  // Support mail, group and channel rows are the person card's: on a card row they stay plain.
  void makeValueAsLink(LinkAction selector) override;

  std::weak_ptr<platform::ui::View> trailingPaddingView;
  std::weak_ptr<platform::ui::View> leadingpaddingView;
};

}  // namespace searchkit
