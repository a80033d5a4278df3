#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"
#include "search_client/Callout/AttachmentURLUtil.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class AttachmentData;

// One attached file of a mail message or a social-intranet post: its icon, name and size. A tap
// anywhere on the row opens the file in the document preview, for the two services whose files
// have a download address.
class AttachmentCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "AttachmentCell";

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its name, which is also its reuse identifier.
  static void registerNib();

  std::weak_ptr<platform::ui::StackView> cellStackView;
  std::weak_ptr<platform::ui::ImageView> attachmentImageView;
  std::weak_ptr<platform::ui::ImageView> downloadIconImageView;
  std::weak_ptr<KSTitleLabel> attachmentName;
  std::weak_ptr<KSSubtitleLabel> attachmentSize;
  // The key of the service whose callout shows the row; read only at a tap.
  std::optional<std::string> serviceName;
  searchclient::AttachmentURLUtil::Parameters attURLParameters;

  const std::shared_ptr<AttachmentData>& attachmentDetails() const { return attachmentDetails_; }
  // Fills the row from the record; no record leaves the row as it was.
  void setAttachmentDetails(std::shared_ptr<AttachmentData> details);

  void awakeFromNib() override;
  // Pushes the preview of the file's address on the host screen's navigation; nothing for a row
  // without a record, a service key or a host navigation, or of another service.
  void attachmentTapped();

 private:
  std::shared_ptr<AttachmentData> attachmentDetails_;
};

}  // namespace searchkit
