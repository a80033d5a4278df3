#pragma once

#include <memory>

#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// A mailing list's card: its four counts, each a key over its value, on bordered backgrounds.
class BlastrListCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "BlastrListCell";
  // What a value label shows until a record gives its count.
  static constexpr const char* kNoCount = "-";

  using TableViewCell::TableViewCell;

  // Adds the card's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;

  std::weak_ptr<platform::ui::StackView> contentStackView;
  std::weak_ptr<platform::ui::StackView> contactsStackView;
  std::weak_ptr<KSLargeSubtitleLabel> contactsLabelKey;
  std::weak_ptr<KSTitleLabel> contactsLabelValue;
  std::weak_ptr<platform::ui::StackView> secondStackView;
  std::weak_ptr<platform::ui::StackView> CampaignsStackView;
  std::weak_ptr<KSLargeSubtitleLabel> CampaignsKeyLabel;
  std::weak_ptr<KSTitleLabel> CampaignsValueLabel;
  std::weak_ptr<platform::ui::StackView> UnsubScriberStackView;
  std::weak_ptr<KSLargeSubtitleLabel> SubscriberKeyLabel;
  std::weak_ptr<KSTitleLabel> SubScriberValueLabel;
  std::weak_ptr<platform::ui::StackView> BouncesStackView;
  std::weak_ptr<KSLargeSubtitleLabel> BounceKeyLabel;
  std::weak_ptr<KSTitleLabel> BounceValueLabel;

 private:
  void pinBackgroundView(platform::ui::StackView& stack);
};

}  // namespace searchkit
