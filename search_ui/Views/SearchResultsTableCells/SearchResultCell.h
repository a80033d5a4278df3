#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "search_ui/Views/SearchResultsTableCells/SerialOperationQueue.h"

namespace platform::ui {
class ImageView;
class StackView;
}  // namespace platform::ui

namespace searchkit {

class AttachmentImageView;
class KSLargeSubtitleLabel;
class KSSubtitleLabel;
class KSTitleLabel;
class SearchResultCellDataModal;

// One search result in a results table: up to four lines of text and icons beside a photo, an
// icon or an initials circle. It draws a finished cell data object and nothing else; every
// decision about a service's row was taken when the data was built. Main thread only.
class SearchResultCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kNibName = "SearchResultCell";
  static constexpr const char* kNoTitle = "---No title---";
  static constexpr double kImageInset = 12;
  static constexpr double kJabbroGroupImageInset = 18;
  static constexpr double kThirdRowSpacingWithMobile = 12;
  static constexpr double kThirdRowSpacing = 2;

  // A number from 0 to 10 that colours the initials of a row without a position.
  using RandomRowSource = std::function<int()>;

  // A cell with every view of the row and no data; the nib also lays the views out.
  explicit SearchResultCell(platform::ui::TableViewCellStyle style = platform::ui::TableViewCellStyle::standard,
                            std::string reuseIdentifier = kNibName);

  // Adds the cell's nib to the kit's nibs, under its class name.
  static void registerNib();

  // Lays the cell out from `data`, which the caller stored in `searchResultDataModal` first (and
  // the row position in `indexPath` before that, when it has one).
  void loadDataSourcefrom(const std::shared_ptr<const SearchResultCellDataModal>& data);
  // The title from `searchResultDataModal`, with the query's words marked while highlighting is on.
  void updateTitle();
  // The photo, icon or initials from `searchResultDataModal`; nothing without data.
  void updateImageView();
  void configurationsForUIRendering();

  void awakeFromNib() override;
  void prepareForReuse() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

  std::shared_ptr<platform::ui::StackView> cellStackView;
  std::shared_ptr<platform::ui::ImageView> resultImageView;
  std::shared_ptr<KSLargeSubtitleLabel> textIconForResult;

  std::shared_ptr<platform::ui::StackView> firstRowStackView;
  std::shared_ptr<KSTitleLabel> resultTitle;
  std::shared_ptr<platform::ui::ImageView> resultTitleImageView;
  std::shared_ptr<platform::ui::StackView> firstRowFillerStackView;

  std::shared_ptr<platform::ui::StackView> secondRowStackView;
  std::shared_ptr<platform::ui::ImageView> secondRowMobileIV;
  std::shared_ptr<KSSubtitleLabel> resultSubtitle;
  std::shared_ptr<platform::ui::ImageView> resultSubtitleImageView;
  std::shared_ptr<platform::ui::StackView> secondRowFillerStackView;
  std::shared_ptr<platform::ui::StackView> timeLabelStackView;
  std::shared_ptr<KSSubtitleLabel> timeOrModule;

  std::shared_ptr<platform::ui::StackView> moduleLabelStackView;
  std::shared_ptr<KSSubtitleLabel> moduleLabel;
  std::shared_ptr<AttachmentImageView> attachmentImageView;

  std::shared_ptr<platform::ui::StackView> thirdRowStackView;
  std::shared_ptr<platform::ui::StackView> thirdRowMobileStackView;
  std::shared_ptr<platform::ui::ImageView> thirdRowMobileImageView;
  std::shared_ptr<KSSubtitleLabel> thirdRowMobile;
  std::shared_ptr<platform::ui::StackView> thirdRowExtnStackView;
  std::shared_ptr<platform::ui::ImageView> thirdRowExtnImageView;
  std::shared_ptr<KSSubtitleLabel> thirdRowExtension;
  std::shared_ptr<platform::ui::StackView> thirdRowDeptStackView;
  std::shared_ptr<platform::ui::ImageView> thirdRowDeptImageView;
  std::shared_ptr<KSSubtitleLabel> thirdRowDeptLabel;

  std::shared_ptr<platform::ui::StackView> fourthRowStackView;
  std::shared_ptr<platform::ui::StackView> fourthRowKeyValueStackView;
  std::shared_ptr<KSTitleLabel> fourthRowKeyLabel;
  std::shared_ptr<KSSubtitleLabel> fourthRowValueLabel;
  std::shared_ptr<platform::ui::StackView> fourthRowExtensionStackView;
  std::shared_ptr<platform::ui::ImageView> fourthRowExtensionImageView;
  std::shared_ptr<KSSubtitleLabel> fourthRowExtensionLabel;
  std::shared_ptr<platform::ui::StackView> fourthRowMobileStackView;
  std::shared_ptr<platform::ui::ImageView> fourthRowMobileImageView;
  std::shared_ptr<KSSubtitleLabel> fourthRowMobileLabel;

  std::shared_ptr<platform::ui::View> separatorLine;

  // Work of the row shown; emptied on reuse and when the row leaves the screen.
  SerialOperationQueue queue;
  std::shared_ptr<const SearchResultCellDataModal> searchResultDataModal;
  std::optional<platform::ui::IndexPath> indexPath;
  std::optional<std::string> serviceName;
  RandomRowSource randomRow;

 private:
  void showInitials(const SearchResultCellDataModal& data);
  void showBundleImage(const SearchResultCellDataModal& data);
  void showPhoto(const std::string& address);
  void layOutMarkers(const SearchResultCellDataModal& data);
  void layOutFourthRow(const SearchResultCellDataModal& data);
  void layOutThirdRow(const SearchResultCellDataModal& data);
};

}  // namespace searchkit
