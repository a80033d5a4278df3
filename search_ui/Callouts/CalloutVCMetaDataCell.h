#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Callouts/CalloutMetaData.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

// The header row of the social-intranet, help-desk and wiki callouts: the person's round photo,
// up to two label and value lines and a date line, chosen per service from the loader's header
// data. The photo comes by user id, or by e-mail address through the stored contacts. Main thread
// only; build it from its nib.
class CalloutVCMetaDataCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "CalloutVCMetaDataCell";
  static constexpr const char* kViewDetailsTitle = "View Details";
  static constexpr const char* kHideDetailsTitle = "Hide Details";

  // Takes the kit's store.
  explicit CalloutVCMetaDataCell(
      platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::standard,
      std::string reuseIdentifier = kNibName);

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;

  std::weak_ptr<ContactImageView> photo;
  std::weak_ptr<platform::ui::StackView> metaDataContainer;
  std::weak_ptr<platform::ui::StackView> fromNameValueContainer;
  std::weak_ptr<KSTitleLabel> fromNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> fromValueLabel;
  std::weak_ptr<platform::ui::StackView> dateFolderContainer;
  std::weak_ptr<KSTitleLabel> dateValueLabel;
  std::weak_ptr<KSLargeSubtitleLabel> folderValueLabel;
  std::weak_ptr<platform::ui::StackView> toNameValueContainer;
  std::weak_ptr<KSTitleLabel> toNameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> toValueLabel;
  // Kept hidden.
  std::weak_ptr<platform::ui::Button> viewDetailsButton;
  std::weak_ptr<platform::ui::View> separatorLine;

  // Setting the data fills the lines and starts the photo; setting none changes nothing.
  const std::shared_ptr<CalloutMetaData>& calloutMetaData() const { return calloutMetaData_; }
  void setCalloutMetaData(std::shared_ptr<CalloutMetaData> calloutMetaData);
  // The no-user image at once, then the user's photo when it comes; none does nothing.
  const std::optional<std::int64_t>& loadImageFromKuID() const { return loadImageFromKuID_; }
  void setLoadImageFromKuID(std::optional<std::int64_t> kuid);
  // The photo of the first stored contact with this address, else the no-user image.
  const std::optional<std::string>& loadImageFromMailID() const { return loadImageFromMailID_; }
  void setLoadImageFromMailID(std::optional<std::string> mailID);

  // The kit's one stack, shared rather than opened per header; none without a Documents folder,
  // and then no contact is ever found.
  std::shared_ptr<const CoreDataStack> coreDataStack;

  virtual void setUpTriboCallout();
  virtual void setUpLorraCallout();
  virtual void setUpHelpaCallout();
  virtual void configureCell();

 private:
  std::shared_ptr<CalloutMetaData> calloutMetaData_;
  std::optional<std::int64_t> loadImageFromKuID_;
  std::optional<std::string> loadImageFromMailID_;
};

}  // namespace searchkit
