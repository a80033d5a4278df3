/*
 * Builds, fills and resizes the row that heads a mail callout. The nib factory makes the view tree
 * and leaves the cell with weak outlets into it, awakeFromNib styles the row in its closed state,
 * and setCalloutMetaData then fills the labels and decides whether the details button is offered.
 * Waking, filling and tapping each finish with layOutLines, which measures the nested stacks from
 * the inside out. A tap flips expandedStatus, lays the row out again and only then has the table
 * ask for the new height.
 */
#include "search_ui/Callouts/newQuilloCalloutMetaDataCell.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/ui/NibRegistry.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/CalloutContactPhoto.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/CalloutActionListener.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/FontMetrics.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Text = std::optional<std::string>;
using QuilloLabels = I18NUtil::CalloutVC::Quillo;

constexpr double kMailHeaderWidth = 375;
constexpr double kMailHeaderHeight = 130;
constexpr double kMailPhotoSide = 50;
constexpr double kMailMargin = 15;
constexpr double kMailLineHeight = 22;
// Three margins are taken off: left of the photo, between photo and lines, and right of the lines.
// That gives 375 - 50 - 45 = 280, so lines starting at x = 80 end at 360.
constexpr double kMailLinesWidth = kMailHeaderWidth - kMailPhotoSide - 3 * kMailMargin;

// A missing text and an empty one count the same here, unlike the plain checks for presence in
// setUpMetaDataCell.
bool isFilled(const Text& text) { return text && !text->empty(); }

// Counts the lines that hold at least one character. "a\n\nb" gives 2, because the middle line
// starts with its own line break and is not counted, and "a\n" gives 1, because nothing is left
// after the break. A line of spaces still counts.
std::size_t filledLines(std::string_view text) {
  std::size_t lines = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    if (end != 0) ++lines;
    // The last line has no break after it, so it is counted above and ends the loop; going on
    // would add one to npos.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A line of a label and its value, side by side.
template <class Name, class Value>
std::shared_ptr<ui::StackView> makeMailLine(std::weak_ptr<Name>& nameOutlet,
                                            std::weak_ptr<Value>& valueOutlet) {
  auto line = std::make_shared<ui::StackView>(ui::Rect(0, 0, kMailLinesWidth, kMailLineHeight));
  line->setAxis(ui::View::Axis::horizontal);
  line->setSpacing(4);
  auto name = KSLabel::make<Name>();
  auto value = KSLabel::make<Value>();
  // One recipient per line.
  value->setNumberOfLines(0);
  line->addArrangedSubview(name);
  line->addArrangedSubview(value);
  // The outlets are weak, so the labels live on through the line. The caller has to put the
  // returned line into a view that lasts, or the outlets expire with it.
  nameOutlet = name;
  valueOutlet = value;
  return line;
}

// The stack as tall as its shown views one under another.
void fitToArrangedViews(ui::StackView& stack) {
  // Position and width are kept; only the height follows the content.
  const ui::Rect frame = stack.frame();
  stack.setFrame({frame.minX(), frame.minY(), frame.width(), placeOneUnderAnother(stack)});
}

template <class Label>
void showText(const std::weak_ptr<Label>& outlet, const Text& text) {
  if (const auto label = outlet.lock()) label->setText(text);
}

void hideView(const std::weak_ptr<ui::View>& outlet, bool hidden) {
  if (const auto view = outlet.lock()) view->setHidden(hidden);
}

}  // namespace

newQuilloCalloutMetaDataCell::newQuilloCalloutMetaDataCell(ui::TableViewCellStyle style,
                                                           std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      coreDataStack(KeloSearchKit::sharedInstance()->coreDataStack()) {}

void newQuilloCalloutMetaDataCell::registerNib() {
  // The factory fills the outlets itself, as no nib file connects them. Each call makes a fresh
  // cell with its own views.
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<newQuilloCalloutMetaDataCell>();
    cell->setFrame(ui::Rect(0, 0, kMailHeaderWidth, kMailHeaderHeight));
    auto photo = std::make_shared<ContactImageView>(
        ui::Rect(kMailMargin, kMailMargin, kMailPhotoSide, kMailPhotoSide));
    auto lines = std::make_shared<ui::StackView>(ui::Rect(2 * kMailMargin + kMailPhotoSide, kMailMargin / 2,
                                                          kMailLinesWidth, kMailHeaderHeight - kMailMargin));
    lines->setAxis(ui::View::Axis::vertical);
    lines->addArrangedSubview(makeMailLine(cell->fromNameLabel, cell->fromValueLabel));
    lines->addArrangedSubview(makeMailLine(cell->toNameLabel, cell->toValueLabel));
    // The date sits in the name column and the folder in the value column, so this line carries
    // two values and no label.
    lines->addArrangedSubview(makeMailLine(cell->dateValueLabel, cell->folderValueLabel));
    auto details = std::make_shared<ui::Button>(ui::Rect(0, 0, 120, 24));
    details->setAccessibilityIdentifier("viewDetails");
    lines->addArrangedSubview(details);
    auto more = std::make_shared<ui::StackView>(ui::Rect(0, 0, kMailLinesWidth, 4 * kMailLineHeight));
    more->setAxis(ui::View::Axis::vertical);
    more->addArrangedSubview(makeMailLine(cell->moreDetail_fromNameLabel, cell->moreDetail_fromValueLabel));
    more->addArrangedSubview(makeMailLine(cell->moreDetail_toNameLabel, cell->moreDetail_toValueLabel));
    // The Cc and Bcc lines are kept in variables because the cell needs outlets to the whole
    // lines, to hide a line together with its label.
    auto cc = makeMailLine(cell->moreDetail_CcNameLabel, cell->moreDetail_CcValueLabel);
    auto bcc = makeMailLine(cell->moreDetail_BccNameLabel, cell->moreDetail_BccValueLabel);
    more->addArrangedSubview(cc);
    more->addArrangedSubview(bcc);
    lines->addArrangedSubview(more);
    auto separator = std::make_shared<ui::View>(ui::Rect(0, kMailHeaderHeight - 1, kMailHeaderWidth, 1));
    // The content view has to take these views before the factory returns: the cell's own
    // references to them are weak, and the local pointers end here.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{photo, lines, separator}) {
      cell->contentView()->addSubview(view);
    }
    cell->profileImageView = photo;
    cell->viewDetails = details;
    cell->moreDetailsContainer = more;
    cell->moreDetail_CcContainerVIew = cc;
    cell->moreDetail_BccContainerVIew = bcc;
    cell->separatorLine = separator;
    cell->lines_ = lines;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void newQuilloCalloutMetaDataCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // Configuring comes first because it hides the details and the button, so the first layout
  // measures the closed row.
  configureCell();
  layOutLines();
}

void newQuilloCalloutMetaDataCell::configureCell() {
  for (const auto& label : {std::static_pointer_cast<KSLabel>(fromValueLabel.lock()),
                            std::static_pointer_cast<KSLabel>(toValueLabel.lock()),
                            std::static_pointer_cast<KSLabel>(moreDetail_fromValueLabel.lock()),
                            std::static_pointer_cast<KSLabel>(moreDetail_toValueLabel.lock()),
                            std::static_pointer_cast<KSLabel>(moreDetail_CcValueLabel.lock())}) {
    if (label) label->enableTextCopy();
  }
  const auto theme = ThemeService::sharedInstance().theme();
  const auto title = theme->titleFont();
  const auto smaller = title.pointSize() - kDetailsFontReduction;
  // The font is looked up by name at the reduced size; if that name gives no font, the title font
  // itself is resized. A title of 17 points gives 15 before scaling.
  const auto font = ui::Font::named(title.fontName(), smaller).value_or(title.withSize(smaller));
  performUIUpdatesOnMain([weakButton = viewDetails, font] {
    if (const auto button = weakButton.lock()) button->setTitleFont(FontMetrics::scaledFont(font));
  });
  expandedStatus = false;
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  if (const auto line = separatorLine.lock()) {
    line->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
    shadow(*line, true);
  }
  // Hidden to match expandedStatus, which was set to false above; the two have to agree, or the
  // first tap would do the opposite of what the user sees.
  hideView(moreDetailsContainer, true);
  const auto button = viewDetails.lock();
  if (!button) return;
  // The button stays hidden until setUpMetaDataCell finds something more to show.
  button->setHidden(true);
  // Taking a shared pointer to this cell needs a cell that is already owned by one, so this method
  // cannot be called from the constructor.
  button->addTarget(sharedAs<newQuilloCalloutMetaDataCell>(),
                    &newQuilloCalloutMetaDataCell::didviewDetailsTapped, ui::ControlEvent::touchUpInside);
  // The selected state stands for open details, so didviewDetailsTapped changes the title just by
  // selecting or deselecting the button.
  button->setTitle(QuilloLabels::ViewDetails(), ui::ControlState::normal);
  button->setTitle(QuilloLabels::HideDetails(), ui::ControlState::selected);
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
  // Without a config the button is given no title colour of its own.
  const auto tint = config ? std::optional(config->getSearchKitThemeColor()) : std::nullopt;
  button->setTitleColor(tint, ui::ControlState::normal);
  button->setTitleColor(tint, ui::ControlState::selected);
}

void newQuilloCalloutMetaDataCell::setCalloutMetaData(std::shared_ptr<CalloutMetaData> calloutMetaData) {
  calloutMetaData_ = std::move(calloutMetaData);
  if (!calloutMetaData_) return;
  // Without an address the photo is left as it is, while the texts are still filled below.
  if (isFilled(calloutMetaData_->photoFromMailId)) setLoadImageFromMailID(calloutMetaData_->photoFromMailId);
  setUpMetaDataCell();
}

void newQuilloCalloutMetaDataCell::setUpMetaDataCell() {
  // Metadata of another kind ends here, with the labels and the layout untouched.
  const auto data = std::dynamic_pointer_cast<QuilloCalloutMetaData>(calloutMetaData_);
  if (!data) return;
  // A missing sender leaves the texts already in the labels, in the short header and in the
  // details alike.
  if (data->fromValue) {
    showText(fromNameLabel, data->fromLabelName);
    showText(fromValueLabel, data->fromValue);
    showText(moreDetail_fromNameLabel, data->moreDetail_fromLabelName);
    showText(moreDetail_fromValueLabel, data->moreDetail_fromValue);
  }
  const auto button = viewDetails.lock();
  if (data->toValue) {
    showText(toNameLabel, data->toLabelName);
    showText(toValueLabel, data->toValue);
    showText(moreDetail_toNameLabel, data->moreDetail_toLabelName);
    showText(moreDetail_toValueLabel, data->moreDetail_toValue);
    // Two recipients or more make the details worth opening; one recipient, or an empty text,
    // hides the button. This has to run before the Cc and Bcc lines, which only ever show the
    // button: the other way round, a mail with one recipient and a Cc would lose it.
    if (button) button->setHidden(filledLines(*data->toValue) < 2);
  }
  // Either value sets both labels, so a mail with a date and no folder also clears the folder
  // label of what it held.
  if (data->dateValue || data->folderValue) {
    showText(dateValueLabel, data->dateValue);
    showText(folderValueLabel, data->folderValue);
  }
  // Bcc, then Cc: either one alone opens the details.
  const auto copyLine =
      [&button](const std::weak_ptr<ui::StackView>& line, const std::weak_ptr<KSTitleLabel>& name,
                const std::weak_ptr<KSLargeSubtitleLabel>& value, const Text& label, const Text& text) {
        const bool shown = isFilled(text);
        // The line is hidden as well as shown here, so a cell filled a second time does not keep
        // the copy line of the earlier mail.
        if (const auto container = line.lock()) container->setHidden(!shown);
        if (!shown) return;
        showText(name, label);
        showText(value, text);
        if (button) button->setHidden(false);
      };
  copyLine(moreDetail_BccContainerVIew, moreDetail_BccNameLabel, moreDetail_BccValueLabel,
           data->moreDetail_BccLabelName, data->moreDetail_BccValue);
  copyLine(moreDetail_CcContainerVIew, moreDetail_CcNameLabel, moreDetail_CcValueLabel,
           data->moreDetail_CcLabelName, data->moreDetail_CcValue);
  layOutLines();
}

double newQuilloCalloutMetaDataCell::fittingHeight() const {
  const auto lines = lines_.lock();
  return lines ? std::max(kMailHeaderHeight, lines->frame().maxY() + kMailMargin / 2) : kMailHeaderHeight;
}

void newQuilloCalloutMetaDataCell::layOutLines() {
  const auto lines = lines_.lock();
  if (!lines) return;
  // The details are fitted before the column that holds them, because the column's height includes
  // theirs. The row's height and the separator's place are then read from the fitted column.
  if (const auto more = moreDetailsContainer.lock()) fitToArrangedViews(*more);
  fitToArrangedViews(*lines);
  const double height = fittingHeight();
  const ui::Rect cell = frame();
  setFrame({cell.minX(), cell.minY(), cell.width(), height});
  if (const auto line = separatorLine.lock()) {
    const ui::Rect shown = line->frame();
    // The separator keeps its own height and ends at the row's bottom edge: in a row 165 high, a
    // separator of 1 starts at 164.
    line->setFrame({shown.minX(), height - shown.height(), shown.width(), shown.height()});
  }
}

void newQuilloCalloutMetaDataCell::setLoadImageFromMailID(std::optional<std::string> mailID) {
  loadImageFromMailID_ = std::move(mailID);
  if (!loadImageFromMailID_) return;
  const auto kuid = storedContactKuid(coreDataStack.get(), *loadImageFromMailID_);
  if (!kuid) {
    // The placeholder replaces whatever photo was there, so an unknown sender is not shown with an
    // earlier sender's face.
    if (const auto view = profileImageView.lock()) view->setImage(noUserImage());
    return;
  }
  setLoadImageFromKuID(kuid);
}

void newQuilloCalloutMetaDataCell::setLoadImageFromKuID(std::optional<std::int64_t> kuid) {
  loadImageFromKuID_ = kuid;
  if (kuid) loadContactPhoto(profileImageView.lock(), *kuid);
}

void newQuilloCalloutMetaDataCell::didviewDetailsTapped() {
  // The block holds the cell weakly, so a pending update does not keep alive a cell that the table
  // has dropped.
  const auto weakSelf = std::weak_ptr<newQuilloCalloutMetaDataCell>(sharedAs<newQuilloCalloutMetaDataCell>());
  const bool opening = !expandedStatus;
  // Opening is recorded at once, but closing only inside the block, after the details are hidden.
  if (opening) expandedStatus = true;
  performUIUpdatesOnMain([weakSelf, opening] {
    const auto self = weakSelf.lock();
    if (!self) return;
    if (const auto button = self->viewDetails.lock()) button->setSelected(opening);
    hideView(self->moreDetailsContainer, !opening);
    if (!opening) self->expandedStatus = false;
    // The layout has to come before the table is asked for heights, since fittingHeight reads the
    // frame that layOutLines sets.
    self->layOutLines();
    self->animateHeightChange();
  });
  // The listener is called for closing as well as opening, and the call does not say which of the
  // two happened.
  tellHostListener(&SearchKitEventListeners::getCalloutActionListener, [](CalloutActionListener& listener) {
    listener.onShowMoreMetaData(searchclient::KSClientServiceNameConstants::Quillo);
  });
}

void newQuilloCalloutMetaDataCell::animateHeightChange() {
  const auto table = tableView.lock();
  if (!table) return;
  // No rows are inserted, removed or reloaded between the two calls; the empty pair is there for
  // the new row heights alone.
  table->beginUpdates();
  table->endUpdates();
}

}  // namespace searchkit
