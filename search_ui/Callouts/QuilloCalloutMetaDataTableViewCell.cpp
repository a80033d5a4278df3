/*
 * Builds a compact mail header in code and lets a tap on its recipients fold a block of details in
 * and out. The nib builder stacks the photo, the labels and the details, then hands the cell weak
 * references to them, while the view tree keeps them alive. Waking styles the separator, hides the
 * details and puts the tap on both recipient labels. The tap reads the address lists, so they have
 * to be filled in before it can open anything.
 */
#include "search_ui/Callouts/QuilloCalloutMetaDataTableViewCell.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "search_ui/Callouts/EnclosingTable.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kCompactHeaderWidth = 375;
constexpr double kCompactHeaderHeight = 140;
constexpr double kCompactPhotoSide = 40;
constexpr double kCompactLineHeight = 20;
// The details open once there is more than this one recipient.
constexpr std::size_t kSingleRecipient = 1;

// The views one under another, each line of the header's width.
std::shared_ptr<ui::StackView> verticalStack(std::vector<std::shared_ptr<ui::View>> views) {
  auto stack = std::make_shared<ui::StackView>();
  stack->setAxis(ui::View::Axis::vertical);
  for (auto& view : views) stack->addArrangedSubview(std::move(view));
  // The stack's height is what placing the lines returns, so the views must all have been added by
  // now.
  stack->setFrame({0, 0, kCompactHeaderWidth, placeOneUnderAnother(*stack)});
  return stack;
}

// Makes a label of the given class at the full header width; the stack it joins decides its
// vertical place, so each starts at zero.
template <class Label>
std::shared_ptr<Label> line() {
  return KSLabel::make<Label>(ui::Rect(0, 0, kCompactHeaderWidth, kCompactLineHeight));
}

}  // namespace

QuilloCalloutMetaDataTableViewCell::QuilloCalloutMetaDataTableViewCell(ui::TableViewCellStyle style,
                                                                       std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      blueTextColor(KeloSearchKit::sharedInstance()->getSearchKitThemeColor()),
      coreDataStack(KeloSearchKit::sharedInstance()->coreDataStack()) {}

// The cell is made with the constructor's defaults, which give it the nib's name as its reuse
// identifier.
void QuilloCalloutMetaDataTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<QuilloCalloutMetaDataTableViewCell>();
    cell->setFrame(ui::Rect(0, 0, kCompactHeaderWidth, kCompactHeaderHeight));
    auto photo = std::make_shared<ContactImageView>(ui::Rect(0, 0, kCompactPhotoSide, kCompactPhotoSide));
    auto from = line<KSLargeSubtitleLabel>();
    auto to = line<KSLargeSubtitleLabel>();
    auto others = line<KSLargeSubtitleLabel>();
    auto time = line<KSTitleLabel>();
    auto folder = line<KSLargeSubtitleLabel>();
    auto expandedTo = line<KSLargeSubtitleLabel>();
    auto cc = line<KSLargeSubtitleLabel>();
    // Built from the inside out, because each stack takes its height from its contents at the
    // moment it is made: the two blocks first, then the details around them, then the summary
    // around everything.
    auto expandedToBlock = verticalStack({expandedTo});
    auto ccBlock = verticalStack({cc});
    auto details = verticalStack({expandedToBlock, ccBlock});
    auto summary = verticalStack({photo, from, to, others, time, folder, details});
    // Replaces the height the stack worked out: the summary gets 139 of the 140 points, and the
    // separator takes the last one, at y 139.
    summary->setFrame(ui::Rect(0, 0, kCompactHeaderWidth, kCompactHeaderHeight - 1));
    // From here on this local hides the line() helper, so the labels have to be made above it.
    auto line = std::make_shared<ui::View>(ui::Rect(0, kCompactHeaderHeight - 1, kCompactHeaderWidth, 1));
    cell->contentView()->addSubview(summary);
    cell->contentView()->addSubview(line);
    cell->otherToAddresses = others;
    cell->senderImageView = photo;
    cell->fromValueLabel = from;
    cell->expandedToValue = expandedTo;
    cell->toValueLabel = to;
    cell->messageTime = time;
    cell->folderNameLabel = folder;
    cell->cCValue = cc;
    cell->metaDataContainerSV = summary;
    cell->separatorLine = line;
    cell->SenderDetailedStackView = details;
    cell->ExpandedTOAdressContainer = expandedToBlock;
    cell->ccDetailedContainer = ccBlock;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void QuilloCalloutMetaDataTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  if (const auto line = separatorLine.lock()) {
    line->setBackgroundColor(ColorConstants::Components::SeparatorLine::BackgroundColor());
    shadow(*line, true);
  }
  if (const auto details = SenderDetailedStackView.lock()) details->setHidden(true);
  // Both labels open the same details. Each gets a recognizer of its own, since a recognizer
  // belongs to one view, and has to accept touches for the tap to arrive. A label that is gone is
  // skipped without affecting the other.
  for (const auto& weak : {toValueLabel, otherToAddresses}) {
    const auto label = weak.lock();
    if (!label) continue;
    label->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(sharedAs<QuilloCalloutMetaDataTableViewCell>(),
                   &QuilloCalloutMetaDataTableViewCell::didToValueTapped);
    label->addGestureRecognizer(tap);
  }
}

void QuilloCalloutMetaDataTableViewCell::didToValueTapped() {
  const auto recipients = toAddreses ? toAddreses->size() : 0;
  const bool copied = ccAddress && !ccAddress->empty();
  // A missing list counts as empty. One recipient and no copy stops here, as there is nothing more
  // to show; one recipient with one copy goes on, and so do two recipients without any.
  if (recipients <= kSingleRecipient && !copied) return;
  expandedStatus = !expandedStatus;
  if (const auto details = SenderDetailedStackView.lock()) details->setHidden(!expandedStatus);
  // Comes after the details are shown or hidden, so that the table measures the row in its new
  // state.
  EnclosingTable::remeasureRowsAround(*this);
}

}  // namespace searchkit
