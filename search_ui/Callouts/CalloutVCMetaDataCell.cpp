/*
 * Builds the callout header row in code, under a nib's name, and fills it from a service's header
 * data. The factory given to registerNib creates the cell, hangs the views on its content view and
 * points the weak outlets at them; awakeFromNib then applies the styling that needs no data.
 * setCalloutMetaData starts the photo, by address or user id, and picks the service's setup
 * method, which casts the data to its own type and fills the lines through showLine. Unset lines
 * and labels are skipped silently, so the outlets must be in place before either step.
 */
#include "search_ui/Callouts/CalloutVCMetaDataCell.h"

#include <vector>

#include "platform/ui/NibRegistry.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/CalloutContactPhoto.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;
using Text = std::optional<std::string>;

// The frames below derive from these sizes: the text column starts at 2 * 15 + 50 = 80 and is 375
// - 50 - 3 * 15 = 280 wide, so it ends at 360, one margin short of the row's edge.
constexpr double kHeaderRowWidth = 375;
constexpr double kHeaderRowHeight = 100;
constexpr double kHeaderPhotoSide = 50;
constexpr double kHeaderMargin = 15;
constexpr double kHeaderLineHeight = 22;

// Treats an empty string like a missing one; callers that test has_value() instead still show a
// line whose value is empty.
bool hasText(const Text& text) { return text && !text->empty(); }

// Shows the line with its label and value, or hides it and leaves its texts.
template <class Name, class Value>
void showLine(const std::weak_ptr<ui::StackView>& container, const std::weak_ptr<Name>& nameLabel,
              const std::weak_ptr<Value>& valueLabel, bool shown, const Text& name, const Text& value) {
  if (const auto line = container.lock()) line->setHidden(!shown);
  if (!shown) return;
  if (const auto label = nameLabel.lock()) label->setText(name);
  if (const auto label = valueLabel.lock()) label->setText(value);
}

// A line of a label and its value, side by side.
template <class Name, class Value>
std::shared_ptr<ui::StackView> makeLine(std::weak_ptr<Name>& nameOutlet, std::weak_ptr<Value>& valueOutlet) {
  auto line = std::make_shared<ui::StackView>(
      ui::Rect(0, 0, kHeaderRowWidth - kHeaderPhotoSide - 3 * kHeaderMargin, kHeaderLineHeight));
  line->setAxis(ui::View::Axis::horizontal);
  line->setSpacing(4);
  auto name = KSLabel::make<Name>();
  auto value = KSLabel::make<Value>();
  line->addArrangedSubview(name);
  line->addArrangedSubview(value);
  // The outlets are weak, so the labels outlive this function only because the line holds them.
  nameOutlet = name;
  valueOutlet = value;
  return line;
}

// The date line with the date alone, or hidden without one.
void showDateOnly(CalloutVCMetaDataCell& cell, const Text& date) {
  // The date takes the label position of its line and the folder label the value position, hence
  // the order of the arguments.
  showLine(cell.dateFolderContainer, cell.dateValueLabel, cell.folderValueLabel, date.has_value(), date,
           std::nullopt);
  if (const auto folder = cell.folderValueLabel.lock(); folder && date) folder->setHidden(true);
}

}  // namespace

CalloutVCMetaDataCell::CalloutVCMetaDataCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      coreDataStack(KeloSearchKit::sharedInstance()->coreDataStack()) {}

void CalloutVCMetaDataCell::registerNib() {
  // Captures nothing and makes a fresh cell on each call, so rows share no views.
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<CalloutVCMetaDataCell>();
    cell->setFrame(ui::Rect(0, 0, kHeaderRowWidth, kHeaderRowHeight));
    auto photo = std::make_shared<ContactImageView>(
        ui::Rect(kHeaderMargin, kHeaderMargin, kHeaderPhotoSide, kHeaderPhotoSide));
    auto lines = std::make_shared<ui::StackView>(
        ui::Rect(2 * kHeaderMargin + kHeaderPhotoSide, kHeaderMargin / 2,
                 kHeaderRowWidth - kHeaderPhotoSide - 3 * kHeaderMargin, 3 * kHeaderLineHeight));
    lines->setAxis(ui::View::Axis::vertical);
    auto from = makeLine(cell->fromNameLabel, cell->fromValueLabel);
    auto to = makeLine(cell->toNameLabel, cell->toValueLabel);
    auto date = makeLine(cell->dateValueLabel, cell->folderValueLabel);
    lines->addArrangedSubview(from);
    lines->addArrangedSubview(to);
    lines->addArrangedSubview(date);
    auto details =
        std::make_shared<ui::Button>(ui::Rect(kHeaderRowWidth - 110, kHeaderRowHeight - 30, 100, 24));
    auto separator = std::make_shared<ui::View>(ui::Rect(0, kHeaderRowHeight - 1, kHeaderRowWidth, 1));
    // The content view has to hold these views before the factory returns, since the cell's own
    // outlets are weak and the locals end here.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{photo, lines, details, separator}) {
      cell->contentView()->addSubview(view);
    }
    cell->photo = photo;
    cell->metaDataContainer = lines;
    cell->fromNameValueContainer = from;
    cell->toNameValueContainer = to;
    cell->dateFolderContainer = date;
    cell->viewDetailsButton = details;
    cell->separatorLine = separator;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void CalloutVCMetaDataCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  configureCell();
}

void CalloutVCMetaDataCell::configureCell() {
  if (const auto label = fromValueLabel.lock()) label->enableTextCopy();
  if (const auto label = toValueLabel.lock()) label->enableTextCopy();
  const auto button = viewDetailsButton.lock();
  if (button) button->setTitleFont(ThemeService::sharedInstance().theme()->titleFont());
  // Styled before the button check below, so a row without a button still gets its separator.
  if (const auto line = separatorLine.lock()) {
    line->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
    shadow(*line, true);
  }
  if (!button) return;
  button->setTitle(kViewDetailsTitle, ui::ControlState::normal);
  button->setTitle(kHideDetailsTitle, ui::ControlState::selected);
  button->setHidden(true);
}

void CalloutVCMetaDataCell::setCalloutMetaData(std::shared_ptr<CalloutMetaData> calloutMetaData) {
  // Null is stored as well, so the getter then returns null while the row goes on showing its
  // earlier texts and photo.
  calloutMetaData_ = std::move(calloutMetaData);
  if (!calloutMetaData_) return;
  // The address wins over the user id: with both set, an address that matches no contact gives the
  // no-user image and the id is not tried. An empty address counts as none.
  if (hasText(calloutMetaData_->photoFromMailId)) {
    setLoadImageFromMailID(calloutMetaData_->photoFromMailId);
  } else if (calloutMetaData_->photoFromKuID) {
    setLoadImageFromKuID(calloutMetaData_->photoFromKuID);
  }
  // Other services get the photo only, and their lines stay as they are.
  const auto& service = calloutMetaData_->serviceName;
  if (service == Services::Tribo) {
    setUpTriboCallout();
  } else if (service == Services::Helpa) {
    setUpHelpaCallout();
  } else if (service == Services::Lorra) {
    setUpLorraCallout();
  }
}

void CalloutVCMetaDataCell::setLoadImageFromMailID(std::optional<std::string> mailID) {
  loadImageFromMailID_ = std::move(mailID);
  if (!loadImageFromMailID_) return;
  // The stack may be null, which the lookup takes as no contact found.
  const auto kuid = storedContactKuid(coreDataStack.get(), *loadImageFromMailID_);
  if (!kuid) {
    if (const auto view = photo.lock()) view->setImage(noUserImage());
    return;
  }
  // Goes through the setter, so the id found for the address is also what loadImageFromKuID()
  // reports.
  setLoadImageFromKuID(kuid);
}

void CalloutVCMetaDataCell::setLoadImageFromKuID(std::optional<std::int64_t> kuid) {
  loadImageFromKuID_ = kuid;
  if (kuid) loadContactPhoto(photo.lock(), *kuid);
}

void CalloutVCMetaDataCell::setUpTriboCallout() {
  const auto data = std::dynamic_pointer_cast<TriboCalloutMetaData>(calloutMetaData_);
  // A service name paired with another service's data type ends here with the lines untouched.
  if (!data) return;
  showLine(fromNameValueContainer, fromNameLabel, fromValueLabel, data->postByValue.has_value(),
           data->postByLabelName, data->postByValue);
  // The posted-in line needs non-empty text, while the posted-by line above needs only a value: an
  // empty postedIn hides its line, an empty postByValue does not.
  const bool posted = hasText(data->postedIn);
  showLine(toNameValueContainer, toNameLabel, toValueLabel, posted, data->postedInLabelName, data->postedIn);
  if (const auto lines = metaDataContainer.lock(); lines && !posted)
    lines->setAlignment(ui::StackView::Alignment::center);
  showDateOnly(*this, data->dateValue);
}

void CalloutVCMetaDataCell::setUpLorraCallout() {
  const auto data = std::dynamic_pointer_cast<LorraCalloutMetaData>(calloutMetaData_);
  if (!data) return;
  showLine(fromNameValueContainer, fromNameLabel, fromValueLabel, data->createdByValue.has_value(),
           data->createdByLabelName, data->createdByValue);
  showLine(toNameValueContainer, toNameLabel, toValueLabel, hasText(data->postedIn), data->postedInLabelName,
           data->postedIn);
  showDateOnly(*this, data->dateValue);
}

void CalloutVCMetaDataCell::setUpHelpaCallout() {
  const auto data = std::dynamic_pointer_cast<HelpaCalloutMetaData>(calloutMetaData_);
  if (!data) return;
  showLine(fromNameValueContainer, fromNameLabel, fromValueLabel, data->fromValue.has_value(),
           data->fromLabelName, data->fromValue);
  showLine(toNameValueContainer, toNameLabel, toValueLabel, hasText(data->assignedToValue),
           data->assignedToLabelName, data->assignedToValue);
  // Either value is enough to show the line, and the status uses the folder label. With no date
  // and the status "Open", the line appears with the date label's text unset and "Open" beside it.
  showLine(dateFolderContainer, dateValueLabel, folderValueLabel, data->dateValue || data->statusValue,
           data->dateValue, data->statusValue);
}

}  // namespace searchkit
