#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Callouts/CalloutMetaData.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// The header row of a mail callout: the sender's photo (a stored contact's, else the no-user
// image), sender, one recipient per line, date and folder, and a details block with From, To, Cc
// and Bcc that the details button opens and closes. Main thread only; build it from its nib.
class newQuilloCalloutMetaDataCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "newQuilloCalloutMetaDataCell";
  // The details button's font is this much smaller than the theme's title font.
  static constexpr double kDetailsFontReduction = 2;

  // Takes the kit's store.
  explicit newQuilloCalloutMetaDataCell(
      platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::standard,
      std::string reuseIdentifier = kNibName);

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;

  std::weak_ptr<ContactImageView> profileImageView;
  std::weak_ptr<platform::ui::View> separatorLine;
  std::weak_ptr<KSTitleLabel> fromNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> fromValueLabel;
  std::weak_ptr<KSTitleLabel> toNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> toValueLabel;
  std::weak_ptr<platform::ui::Button> viewDetails;
  std::weak_ptr<KSTitleLabel> dateValueLabel;
  std::weak_ptr<KSLargeSubtitleLabel> folderValueLabel;
  std::weak_ptr<platform::ui::StackView> moreDetailsContainer;
  std::weak_ptr<KSTitleLabel> moreDetail_fromNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> moreDetail_fromValueLabel;
  std::weak_ptr<KSTitleLabel> moreDetail_toNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> moreDetail_toValueLabel;
  std::weak_ptr<platform::ui::StackView> moreDetail_CcContainerVIew;
  std::weak_ptr<KSTitleLabel> moreDetail_CcNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> moreDetail_CcValueLabel;
  std::weak_ptr<platform::ui::StackView> moreDetail_BccContainerVIew;
  std::weak_ptr<KSTitleLabel> moreDetail_BccNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> moreDetail_BccValueLabel;

  // Setting data fills the cell and starts the photo lookup; none changes nothing.
  const std::shared_ptr<CalloutMetaData>& calloutMetaData() const { return calloutMetaData_; }
  void setCalloutMetaData(std::shared_ptr<CalloutMetaData> calloutMetaData);
  bool expandedStatus = false;
  // The screen's table, whose row heights change with the details; the table owns the cell.
  std::weak_ptr<platform::ui::TableView> tableView;
  // The contacts server's photo of the user; none does nothing.
  const std::optional<std::int64_t>& loadImageFromKuID() const { return loadImageFromKuID_; }
  void setLoadImageFromKuID(std::optional<std::int64_t> kuid);
  // The photo of the first stored contact with this address, else the no-user image.
  const std::optional<std::string>& loadImageFromMailID() const { return loadImageFromMailID_; }
  void setLoadImageFromMailID(std::optional<std::string> mailID);
  // The kit's one stack; none without a Documents folder, and then no contact is ever found.
  std::shared_ptr<const CoreDataStack> coreDataStack;

  // What the row needs to show the header's lines, with the details when they are open; never less
  // than the nib's height.
  double fittingHeight() const;

  virtual void setUpMetaDataCell();
  virtual void configureCell();
  // The details button: opens or closes the details and tells the host's callout listener.
  virtual void didviewDetailsTapped();

 private:
  // The table asks its row heights again.
  void animateHeightChange();
  // The header's lines one under another, with the details under the button, and the separator
  // under them all.
  void layOutLines();

  // The header's column of lines, which holds the button and the details.
  std::weak_ptr<platform::ui::StackView> lines_;

  std::shared_ptr<CalloutMetaData> calloutMetaData_;
  std::optional<std::int64_t> loadImageFromKuID_;
  std::optional<std::string> loadImageFromMailID_;
};

}  // namespace searchkit
