#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// A compact header row of a mail callout that no screen builds: the sender and the recipients,
// whose detailed block a tap on the recipients opens and closes when there is more than one
// recipient or any copy. The open state is one for every such row. Main thread; build it from its
// nib.
class QuilloCalloutMetaDataTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "QuilloCalloutMetaDataTableViewCell";

  // Shared by every such row.
  static inline bool expandedStatus = false;

  // Takes the kit's store.
  explicit QuilloCalloutMetaDataTableViewCell(
      platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::standard,
      std::string reuseIdentifier = kNibName);

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  std::weak_ptr<KSLargeSubtitleLabel> otherToAddresses;
  std::weak_ptr<ContactImageView> senderImageView;
  std::weak_ptr<KSLargeSubtitleLabel> fromValueLabel;
  std::weak_ptr<KSLargeSubtitleLabel> expandedToValue;
  std::weak_ptr<KSLargeSubtitleLabel> toValueLabel;
  std::weak_ptr<KSTitleLabel> messageTime;
  std::weak_ptr<KSLargeSubtitleLabel> folderNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> cCValue;
  std::weak_ptr<platform::ui::StackView> metaDataContainerSV;
  std::weak_ptr<platform::ui::View> separatorLine;
  std::weak_ptr<platform::ui::StackView> SenderDetailedStackView;
  std::weak_ptr<platform::ui::StackView> ExpandedTOAdressContainer;
  std::weak_ptr<platform::ui::StackView> ccDetailedContainer;

  // The kit's theme colour for links, black for plain text.
  platform::ui::Color blueTextColor;
  platform::ui::Color blackTextColor = platform::ui::Color::black();
  std::optional<std::vector<std::string>> toAddreses;
  std::optional<std::vector<std::string>> ccAddress;
  std::optional<std::string> LoadImageForMailID;
  // The kit's one stack; none without a Documents folder.
  std::shared_ptr<const CoreDataStack> coreDataStack;

  void awakeFromNib() override;
  // A tap on the recipients: opens or closes the details of every such row, when there is more
  // than one recipient or any copy; the table around animates the height change.
  void didToValueTapped();
};

}  // namespace searchkit
