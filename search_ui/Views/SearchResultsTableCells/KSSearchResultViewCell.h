#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewCell.h"
#include "search_ui/Views/SearchResultsTableCells/SerialOperationQueue.h"

namespace platform::ui {
class ImageView;
class StackView;
class View;
}  // namespace platform::ui

namespace searchkit {

class AttachmentImageView;
class ContactImageView;
class KSLargeSubtitleLabel;
class KSSubtitleLabel;
class KSTitleLabel;
class SearchResultCellDataModal;

// A result row laid out in code, without a nib: a photo or icon beside a title row, a subtitle
// row and a contact row. It fills nothing in itself; whoever shows it sets the views. Main
// thread only.
class KSSearchResultViewCell : public platform::ui::TableViewCell {
 public:
  // The next cell laid out shows its title and subtitle in full, once; a long press sets it.
  static inline bool isLongPressedCell = false;

  // A cell made with its views but not laid out; `make` or waking from an archive lays it out.
  explicit KSSearchResultViewCell(
      platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::standard,
      std::string reuseIdentifier = "");

  // A cell made in code, laid out.
  static std::shared_ptr<KSSearchResultViewCell> make(
      platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::standard,
      std::string reuseIdentifier = "");

  // A cell from an archive is laid out as one made in code.
  void awakeFromNib() override;
  // Places the rows in the content view with constraints.
  virtual void configureCell();
  void prepareForReuse() override;

  SerialOperationQueue queue;
  std::shared_ptr<platform::ui::StackView> cellStackView;
  std::shared_ptr<platform::ui::View> separatorLine;
  std::shared_ptr<ContactImageView> resultImageView;
  std::shared_ptr<KSLargeSubtitleLabel> textIconForResult;
  std::shared_ptr<platform::ui::StackView> contentStackView;
  std::shared_ptr<platform::ui::StackView> firstRowStackView;
  std::shared_ptr<AttachmentImageView> attachmentImageView;
  std::shared_ptr<KSTitleLabel> resultTitle;
  std::shared_ptr<platform::ui::StackView> secondRowStackView;
  std::shared_ptr<KSSubtitleLabel> resultSubtitle;
  std::shared_ptr<KSSubtitleLabel> timeOrModule;
  std::shared_ptr<platform::ui::StackView> thirdRowStackView;
  std::shared_ptr<KSSubtitleLabel> thirdRowMobile;
  std::shared_ptr<platform::ui::ImageView> thirdRowMobileImageView;
  std::shared_ptr<KSSubtitleLabel> thirdRowExtension;
  std::shared_ptr<platform::ui::ImageView> thirdRowExtnImageView;
  std::shared_ptr<const SearchResultCellDataModal> searchResultDataModal;
  std::optional<std::string> serviceName;
};

}  // namespace searchkit
