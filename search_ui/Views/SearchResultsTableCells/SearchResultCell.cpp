/*
 * Shows one search result as a row: a picture or initials beside a title, a subtitle, a module and
 * two detail rows, hidden where the model has nothing for them. The constructor nests the views,
 * registerNib stores the factory that frames them, and awakeFromNib does the set-up needed once
 * per cell. loadDataSourcefrom then fills the rows from a model, while updateTitle and
 * updateImageView read searchResultDataModal, which lets traitCollectionDidChange run them again
 * without a new load. prepareForReuse comes between two loads; it cancels running work and hides
 * the optional rows.
 */
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

#include <random>

#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"
#include "search_ui/Callouts/AttachmentImageView.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/SearchResults/ResultHighlighter.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/KSHSVAndRGBColorConverter.h"
#include "search_ui/Utils/LabelExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Category = searchclient::BuildrAppCategory;

constexpr double kRowWidth = 375;
constexpr double kRowHeight = 72;
constexpr double kPictureSide = 48;
constexpr double kMargin = 12;
constexpr double kTimeFontReduction = 2;
constexpr const char* kMailUnreadImage = "searchsdk-mail-unread";
constexpr const char* kLorraPageImage = "searchsdk-lorra";
constexpr const char* kJabbroGroupImage = "searchsdk-jabbro-group";
constexpr const char* kInKey = "in";

std::shared_ptr<ui::StackView> stack(ui::View::Axis axis, const std::vector<std::shared_ptr<ui::View>>& views) {
  auto made = std::make_shared<ui::StackView>();
  made->setAxis(axis);
  for (const auto& view : views) made->addArrangedSubview(view);
  return made;
}

std::shared_ptr<const ui::Image> bundleImage(const std::string& name) {
  return ui::Image::named(name, KeloSearchKit::frameworkBundle());
}

// An empty text counts as missing here; layOutThirdRow relies on this to drop details that came as
// empty strings.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

void showAll(bool shown, std::initializer_list<ui::View*> views) {
  for (auto* view : views) view->setHidden(!shown);
}

// A group of an icon and a label: shown with the text, or hidden whole.
void showGroup(const std::optional<std::string>& text, ui::View& group, ui::View& icon, ui::Label& label) {
  // The icon and label are switched along with their group because prepareForReuse hides some of
  // them one by one; showing the group alone would leave those hidden. Only a missing text hides
  // the group, so an empty one still shows the icon.
  showAll(text.has_value(), {&group, &icon, &label});
  if (text) label.setText(*text);
}

// Recoloured icons are made once per process and kept by the converter.
std::shared_ptr<const ui::Image> keptRecolouredIcon(const std::string& name) {
  auto& converter = KSHSVAndRGBColorConverter::sharedInstance();
  // Any name other than the Lorra page is taken for the Jabbro group, so showBundleImage passes
  // just these two.
  const bool lorra = name == kLorraPageImage;
  auto image = lorra ? converter.LorraResultImage() : converter.jabbroResultImage();
  if (image) return image;
  image = KSHSVAndRGBColorConverter::createHSVColorConvertedImageFor(name);
  lorra ? converter.setLorraResultImage(image) : converter.setJabbroResultImage(image);
  return image;
}

int systemRandomRow() {
  // One generator per thread, seeded once, avoids both a lock and reseeding on each draw. Both
  // ends of the range are included, so there are 11 results, 0 to 10.
  thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 10)(generator);
}

}  // namespace

SearchResultCell::SearchResultCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      resultImageView(std::make_shared<ui::ImageView>(ui::Rect(0, 0, kPictureSide, kPictureSide))),
      textIconForResult(KSLabel::make<KSLargeSubtitleLabel>(ui::Rect(0, 0, kPictureSide, kPictureSide))),
      resultTitle(KSLabel::make<KSTitleLabel>()),
      resultTitleImageView(std::make_shared<ui::ImageView>()),
      firstRowFillerStackView(std::make_shared<ui::StackView>()),
      secondRowMobileIV(std::make_shared<ui::ImageView>()),
      resultSubtitle(KSLabel::make<KSSubtitleLabel>()),
      resultSubtitleImageView(std::make_shared<ui::ImageView>()),
      secondRowFillerStackView(std::make_shared<ui::StackView>()),
      timeOrModule(KSLabel::make<KSSubtitleLabel>()),
      moduleLabel(KSLabel::make<KSSubtitleLabel>()),
      attachmentImageView(std::make_shared<AttachmentImageView>()),
      thirdRowMobileImageView(std::make_shared<ui::ImageView>()),
      thirdRowMobile(KSLabel::make<KSSubtitleLabel>()),
      thirdRowExtnImageView(std::make_shared<ui::ImageView>()),
      thirdRowExtension(KSLabel::make<KSSubtitleLabel>()),
      thirdRowDeptImageView(std::make_shared<ui::ImageView>()),
      thirdRowDeptLabel(KSLabel::make<KSSubtitleLabel>()),
      fourthRowKeyLabel(KSLabel::make<KSTitleLabel>()),
      fourthRowValueLabel(KSLabel::make<KSSubtitleLabel>()),
      fourthRowExtensionImageView(std::make_shared<ui::ImageView>()),
      fourthRowExtensionLabel(KSLabel::make<KSSubtitleLabel>()),
      fourthRowMobileImageView(std::make_shared<ui::ImageView>()),
      fourthRowMobileLabel(KSLabel::make<KSSubtitleLabel>()),
      separatorLine(std::make_shared<ui::View>()),
      randomRow(systemRandomRow) {
  const auto h = ui::View::Axis::horizontal;
  firstRowStackView = stack(h, {resultTitle, resultTitleImageView, firstRowFillerStackView});
  timeLabelStackView = stack(h, {timeOrModule});
  secondRowStackView = stack(h, {secondRowMobileIV, resultSubtitle, resultSubtitleImageView,
                                 secondRowFillerStackView, timeLabelStackView});
  moduleLabelStackView = stack(h, {moduleLabel, attachmentImageView});
  thirdRowMobileStackView = stack(h, {thirdRowMobileImageView, thirdRowMobile});
  thirdRowExtnStackView = stack(h, {thirdRowExtnImageView, thirdRowExtension});
  thirdRowDeptStackView = stack(h, {thirdRowDeptImageView, thirdRowDeptLabel});
  thirdRowStackView = stack(h, {thirdRowMobileStackView, thirdRowExtnStackView, thirdRowDeptStackView});
  fourthRowKeyValueStackView = stack(h, {fourthRowKeyLabel, fourthRowValueLabel});
  fourthRowExtensionStackView = stack(h, {fourthRowExtensionImageView, fourthRowExtensionLabel});
  fourthRowMobileStackView = stack(h, {fourthRowMobileImageView, fourthRowMobileLabel});
  fourthRowStackView = stack(h, {fourthRowKeyValueStackView, fourthRowExtensionStackView, fourthRowMobileStackView});
  // Picture and initials lie on top of each other in the same 48 by 48 frame; updateImageView
  // shows one and hides the other.
  auto picture = std::make_shared<ui::View>(ui::Rect(0, 0, kPictureSide, kPictureSide));
  picture->addSubview(resultImageView);
  picture->addSubview(textIconForResult);
  auto column = stack(ui::View::Axis::vertical, {firstRowStackView, secondRowStackView, moduleLabelStackView,
                                           thirdRowStackView, fourthRowStackView});
  cellStackView = stack(h, {picture, column});
  cellStackView->setAlignment(ui::StackView::Alignment::center);
  cellStackView->setSpacing(kMargin);
  contentView()->addSubview(cellStackView);
  contentView()->addSubview(separatorLine);
  textIconForResult->setHidden(true);
}

void SearchResultCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<SearchResultCell>();
    cell->setFrame(ui::Rect(0, 0, kRowWidth, kRowHeight));
    // The stack is 375 - 24 = 351 wide and 72 - 24 = 48 high, just the height of the picture; the
    // separator takes the last point of the row, from 71 to 72.
    cell->cellStackView->setFrame(ui::Rect(kMargin, kMargin, kRowWidth - 2 * kMargin, kRowHeight - 2 * kMargin));
    cell->separatorLine->setFrame(ui::Rect(0, kRowHeight - 1, kRowWidth, 1));
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void SearchResultCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  addConstraintwithFormate(*this, "H:|[v0]|", {contentView()});
  addConstraintwithFormate(*this, "V:|[v0]|", {contentView()});
  auto selected = std::make_shared<ui::View>();
  selected->setBackgroundColor(ColorConstants::SettingsVC::SelectedServiceTableBGColor());
  setSelectedBackgroundView(selected);
  configurationsForUIRendering();
  // The smaller time font follows the user's text size from the start.
  performUIUpdatesOnMain([weak = std::weak_ptr<SearchResultCell>(sharedAs<SearchResultCell>())] {
    const auto cell = weak.lock();
    if (!cell) return;
    const auto& font = cell->timeOrModule->font();
    // The new size is worked out from the label's present font, so a second run would shrink the
    // time by another 2 points; this belongs to the once-per-cell set-up.
    customFontScaleFactor(*cell->timeOrModule, font.withSize(font.pointSize() - kTimeFontReduction));
  });
  separatorLine->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  // These three pictures do not depend on the row, so they are set once; layOutThirdRow only shows
  // or hides them.
  thirdRowMobileImageView->setImage(bundleImage("searchsdk-mobile"));
  thirdRowExtnImageView->setImage(bundleImage("searchsdk-extn"));
  thirdRowDeptImageView->setImage(bundleImage("searchsdk-department"));
}

void SearchResultCell::configurationsForUIRendering() {
  for (auto* label : std::initializer_list<ui::Label*>{textIconForResult.get(), resultTitle.get(),
                                                       resultSubtitle.get(), timeOrModule.get(), thirdRowMobile.get(),
                                                       thirdRowExtension.get(), moduleLabel.get()}) {
    label->setBackgroundColor(ui::Color::clear());
  }
  setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  // The row is drawn into a bitmap that can be reused while scrolling. The scale has to be the
  // screen's, because the default of 1 would blur the bitmap on a denser display.
  layer().shouldRasterize = true;
  layer().rasterizationScale = ui::Application::shared().device().screenScale;
}

// The title and picture come from searchResultDataModal and not from the argument, so that field
// has to hold the same model before this is called. A null argument returns at once and leaves the
// row as it was.
void SearchResultCell::loadDataSourcefrom(const std::shared_ptr<const SearchResultCellDataModal>& data) {
  if (!data) return;
  serviceName = data->serviceName;
  layOutMarkers(*data);
  if (data->ismailUnread) resultTitle->setFont(Theme::withBoldTrait(resultTitle->font()));
  updateTitle();
  const bool twoLines = data->serviceName == "website" || data->serviceName == "rereverov";
  resultSubtitle->setNumberOfLines(twoLines ? 2 : 1);
  secondRowMobileIV->setHidden(!data->isSubTitleContainsPhoneNumber.value_or(false));
  resultSubtitle->setHidden(!data->resultSubtitle);
  if (data->resultSubtitle) resultSubtitle->setText(*data->resultSubtitle);
  // The time sits in the same row as the subtitle, so the row goes only when both are missing; a
  // time without a subtitle keeps the row and hides just the subtitle label.
  secondRowStackView->setHidden(!data->resultSubtitle && !data->time);
  showAll(data->moduleName.has_value(), {moduleLabelStackView.get(), moduleLabel.get()});
  if (data->moduleName) moduleLabel->setText(*data->moduleName);
  layOutFourthRow(*data);
  updateImageView();
  showAll(data->time.has_value(), {timeLabelStackView.get(), timeOrModule.get()});
  if (data->time) timeOrModule->setText(*data->time);
  layOutThirdRow(*data);
  attachmentImageView->setHidden(!data->hasAttachment);
  // Each row keeps its own alignment: help pages and people at the top, the others centred.
  cellStackView->setAlignment(data->cellAlignment);
}

void SearchResultCell::layOutMarkers(const SearchResultCellDataModal& data) {
  // No category counts as standard, which shows no marker. For groupShared the title marker and
  // its filler are hidden, and the subtitle gets searchsdk-docs-group-shared with its filler.
  const auto category = data.buildrCategory.value_or(Category::standard);
  const bool titleMarker = category == Category::customApp;
  const bool subtitleMarker = category == Category::shared || category == Category::groupShared;
  // Visibility is set for both outcomes because prepareForReuse does not touch the markers; a row
  // loaded after a custom app would otherwise keep its marker.
  resultTitleImageView->setHidden(!titleMarker);
  firstRowFillerStackView->setHidden(!titleMarker);
  resultSubtitleImageView->setHidden(!subtitleMarker);
  secondRowFillerStackView->setHidden(!subtitleMarker);
  if (titleMarker) resultTitleImageView->setImage(bundleImage("searchsdk-buildr-customapp"));
  if (subtitleMarker) {
    resultSubtitleImageView->setImage(bundleImage(category == Category::shared ? "searchsdk-docs-shared"
                                                                              : "searchsdk-docs-group-shared"));
  }
}

void SearchResultCell::layOutFourthRow(const SearchResultCellDataModal& data) {
  // Having a value is enough here: an empty string still shows the row, unlike in layOutThirdRow.
  const bool shown = data.fourthRowExtension || data.helpPageService || data.fourthRowMobile;
  fourthRowStackView->setHidden(!shown);
  // The groups inside keep their former state, which cannot be seen under a hidden parent, and all
  // three are set again the next time the row is shown.
  if (!shown) return;
  showGroup(data.fourthRowExtension, *fourthRowExtensionStackView, *fourthRowExtensionImageView,
            *fourthRowExtensionLabel);
  showGroup(data.fourthRowMobile, *fourthRowMobileStackView, *fourthRowMobileImageView, *fourthRowMobileLabel);
  showAll(data.helpPageService.has_value(),
          {fourthRowKeyValueStackView.get(), fourthRowKeyLabel.get(), fourthRowValueLabel.get()});
  if (data.helpPageService) {
    fourthRowKeyLabel->setText(kInKey);
    fourthRowValueLabel->setText(*data.helpPageService);
  }
}

void SearchResultCell::layOutThirdRow(const SearchResultCellDataModal& data) {
  const auto text = [](const std::optional<std::string>& value) {
    return present(value) ? value : std::nullopt;
  };
  const auto mobile = text(data.mobileNumber);
  const auto department = text(data.departmentName);
  const auto extension = text(data.extensionNumber);
  // With an empty mobile number, no department and extension 204, mobile is nullopt and extension
  // has a value: the row is shown, only the extension group is visible, and the spacing is
  // kThirdRowSpacing.
  const bool shown = mobile || department || extension;
  thirdRowStackView->setHidden(!shown);
  if (!shown) return;
  showGroup(mobile, *thirdRowMobileStackView, *thirdRowMobileImageView, *thirdRowMobile);
  thirdRowStackView->setSpacing(mobile ? kThirdRowSpacingWithMobile : kThirdRowSpacing);
  showGroup(department, *thirdRowDeptStackView, *thirdRowDeptImageView, *thirdRowDeptLabel);
  showGroup(extension, *thirdRowExtnStackView, *thirdRowExtnImageView, *thirdRowExtension);
}

void SearchResultCell::updateTitle() {
  if (!searchResultDataModal || !searchResultDataModal->resultTitle) {
    resultTitle->setText(std::string(kNoTitle));
    return;
  }
  const auto& title = *searchResultDataModal->resultTitle;
  resultTitle->setHidden(false);
  // The query is shared by the cells rather than stored in each, so a title is marked for the
  // query held at the moment it is set. newLongPressAlertView turns highlighting off before it
  // asks for its copy of a row, which sends that title to the plain text at the end.
  const auto& query = SearchResultsViewModel::ResultVC::trimmedSearchQuery;
  if (!query.empty() && KeloSearchKit::sharedInstance()->resultsHighlightingEnabled()) {
    ui::TextAttributes marking;
    marking.backgroundColor = ColorConstants::ResultVC::ResultCell::ResultHighlightColor();
    if (auto marked = ResultHighlighter::generateAttributedString(query, title, title.size(), marking)) {
      resultTitle->setAttributedText(std::move(marked));
      // Returning here keeps the plain text below from replacing the marked one; when the
      // highlighter gives nothing, the code falls through and the title is shown unmarked.
      return;
    }
  }
  resultTitle->setText(title);
}

void SearchResultCell::updateImageView() {
  if (!searchResultDataModal) return;
  const auto& data = *searchResultDataModal;
  // The first source that is set wins: initials, then a bundle image, then the contact's photo,
  // then the address. A model with both resultImageName and ImageURL shows the bundle image and
  // loads nothing.
  const bool initials = data.textIconForResult.has_value();
  resultImageView->setHidden(initials);
  textIconForResult->setHidden(!initials);
  if (initials) {
    showInitials(data);
  } else if (data.resultImageName) {
    showBundleImage(data);
  } else if (!data.contactImageKUID) {
    if (data.ImageURL) showPhoto(*data.ImageURL);
  } else {
    showPhoto(SuggestionTerm::photoURL(*data.contactImageKUID));
  }
}

void SearchResultCell::showInitials(const SearchResultCellDataModal& data) {
  textIconForResult->setText(*data.textIconForResult);
  if (data.serviceName == "buildr" || data.serviceName == "rereverov") {
    // The colour is asked for by row number; a cell without an index path takes a number from
    // randomRow instead, by default one from 0 to 10.
    textIconForResult->setTextColor(SearchKitConstants::getRandomColor(indexPath ? indexPath->row : randomRow()));
  } else if (data.textIconForResultColor) {
    textIconForResult->setTextColor(*data.textIconForResultColor);
  }
  createCircularView(*textIconForResult, std::nullopt, std::nullopt);
}

void SearchResultCell::showBundleImage(const SearchResultCellDataModal& data) {
  const auto& name = *data.resultImageName;
  double inset = kImageInset;
  std::shared_ptr<const ui::Image> image;
  if (data.serviceName == "helpa") {
    const auto row = std::dynamic_pointer_cast<const HelpaResultViewModel>(data.searchResultItem);
    // Helpa rows ignore the image name and go by module id; an item of another type makes the cast
    // null and gives 0.
    image = KSHSVAndRGBColorConverter::sharedInstance().getColorConvertedHSVImageFor(
        row ? static_cast<int>(row->getModuleID()) : 0);
  } else if (data.serviceName == "lorra" && name == kLorraPageImage) {
    image = keptRecolouredIcon(name);
  } else if (data.serviceName == "jabbro" && name == kJabbroGroupImage) {
    image = keptRecolouredIcon(name);
    inset = kJabbroGroupImageInset;
  } else {
    image = bundleImage(name);
  }
  auto drawn = ui::Image::drawnWithInset(image, inset);
  // A missing drawing skips the tint and then clears the view below, so the last row's picture
  // does not stay.
  if (drawn && (name == kMailUnreadImage || data.serviceName == "blastr")) {
    drawn = drawn->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    resultImageView->setTintColor(ColorConstants::Components::buttonTintColor::tintColor());
  }
  resultImageView->setImage(std::move(drawn));
}

// A load still running when the row is reused is cancelled in prepareForReuse.
void SearchResultCell::showPhoto(const std::string& address) { kfLoadImageView(resultImageView, address); }

void SearchResultCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  queue.cancelAllOperations();
  for (auto* view : std::initializer_list<ui::View*>{
           secondRowMobileIV.get(), thirdRowStackView.get(), thirdRowMobileImageView.get(), thirdRowMobile.get(),
           thirdRowExtnImageView.get(), thirdRowExtension.get(), fourthRowStackView.get(), fourthRowKeyLabel.get(),
           fourthRowValueLabel.get(), timeOrModule.get(), moduleLabelStackView.get(), moduleLabel.get(),
           textIconForResult.get(), attachmentImageView.get()}) {
    // Inner views are hidden along with their rows, so loadDataSourcefrom has to show both a row
    // and each part it needs.
    view->setHidden(true);
  }
  for (auto* label : std::initializer_list<ui::Label*>{timeOrModule.get(), resultTitle.get(),
                                                       fourthRowValueLabel.get(), fourthRowKeyLabel.get(),
                                                       resultSubtitle.get()}) {
    label->setText(std::nullopt);
  }
  resultTitle->setNumberOfLines(1);
  // Back to one line after a website or rereverov row, whose subtitle may take two.
  resultSubtitle->setNumberOfLines(1);
  resultSubtitle->setHidden(false);
  if (serviceName == "quillos") {
    const auto theme = ThemeService::sharedInstance().theme();
    resultTitle->setTextColor(theme->titleColor());
    customFontScaleFactor(*resultTitle, theme->titleFont());
  }
  // Without this a photo asked for by the old row could arrive late and appear on the new one.
  cancelDownloadTask(*resultImageView);
  for (auto* icon : {static_cast<ui::View*>(thirdRowMobileImageView.get()),
                     static_cast<ui::View*>(thirdRowExtnImageView.get()),
                     static_cast<ui::View*>(attachmentImageView.get())}) {
    removeImageSubviews(*icon);
  }
  removeAllSublayers(*resultImageView);
  resultImageView->setHidden(false);
  textIconForResult->setHidden(true);
  cellStackView->setAlignment(ui::StackView::Alignment::center);
}

void SearchResultCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
  TableViewCell::traitCollectionDidChange(previous);
  // Only a change of interface style, such as light to dark, goes on; other changes, such as a new
  // text size, have no bearing on the colours asked for again below.
  if (previous.userInterfaceStyle == traitCollection().userInterfaceStyle) return;
  // Sublayers are taken off first so that updateImageView starts from a bare layer. The title is
  // rebuilt as well because its marking colour is part of the attributed text.
  removeAllSublayers(*resultImageView);
  updateImageView();
  updateTitle();
}

}  // namespace searchkit
