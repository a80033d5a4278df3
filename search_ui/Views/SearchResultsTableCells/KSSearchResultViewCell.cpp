/*
 * Lays out a result row with constraints and resets it between uses. The constructor only makes
 * the views; configureCell nests them, three rows in a column beside the photo, and is reached
 * through make or awakeFromNib. It reads and clears the process-wide isLongPressedCell flag, which
 * decides the line limits. prepareForReuse hides the optional views and clears the title and
 * photo, so whoever shows the cell next has to unhide what it fills.
 */
#include "search_ui/Views/SearchResultsTableCells/KSSearchResultViewCell.h"

#include <initializer_list>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/AttachmentImageView.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/FontExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Alignment = ui::StackView::Alignment;
using Axis = ui::View::Axis;

constexpr double kPhotoSide = 50;
constexpr double kAttachmentSide = 20;
constexpr double kGap = 8;
constexpr double kThirdRowGap = 12;
constexpr double kIconGap = 4;
constexpr double kLineHeight = 20;
constexpr double kContactIconSide = 15;
constexpr double kMobileIconWidth = 10;
constexpr double kSpacerMinimumWidth = 1;

std::shared_ptr<ui::ImageView> bundleImageView(const std::string& name) {
  return std::make_shared<ui::ImageView>(ui::Image::named(name, KeloSearchKit::frameworkBundle()));
}

// Lines `views` up in `stack`, every one of them placed by constraints.
void arrange(ui::StackView& stack, Axis axis, Alignment alignment, double spacing,
             std::initializer_list<std::shared_ptr<ui::View>> views) {
  stack.setAxis(axis);
  stack.setAlignment(alignment);
  stack.setSpacing(spacing);
  stack.setDistribution(ui::StackView::Distribution::fill);
  for (const auto& view : views) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    stack.addArrangedSubview(view);
  }
}

std::shared_ptr<ui::StackView> newStack(Axis axis, Alignment alignment, double spacing,
                                        std::initializer_list<std::shared_ptr<ui::View>> views) {
  auto stack = std::make_shared<ui::StackView>();
  arrange(*stack, axis, alignment, spacing, views);
  return stack;
}

void constrainSize(ui::View& view, double width, double height) {
  ui::LayoutConstraint::activate({view.widthAnchor().constraintEqualToConstant(width),
                                  view.heightAnchor().constraintEqualToConstant(height)});
}

}  // namespace

// The labels and pictures start without a place in any view; a cell made by this constructor alone
// shows none of them until configureCell has run.
KSSearchResultViewCell::KSSearchResultViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      cellStackView(std::make_shared<ui::StackView>()),
      separatorLine(std::make_shared<ui::View>()),
      resultImageView(std::make_shared<ContactImageView>(ui::Rect(0, 0, kPhotoSide, kPhotoSide))),
      textIconForResult(KSLabel::make<KSLargeSubtitleLabel>()),
      contentStackView(std::make_shared<ui::StackView>()),
      firstRowStackView(std::make_shared<ui::StackView>()),
      attachmentImageView(
          std::make_shared<AttachmentImageView>(ui::Rect(0, 0, kAttachmentSide, kAttachmentSide))),
      resultTitle(KSLabel::make<KSTitleLabel>()),
      secondRowStackView(std::make_shared<ui::StackView>()),
      resultSubtitle(KSLabel::make<KSSubtitleLabel>()),
      timeOrModule(KSLabel::make<KSSubtitleLabel>()),
      thirdRowStackView(std::make_shared<ui::StackView>()),
      thirdRowMobile(KSLabel::make<KSSubtitleLabel>()),
      thirdRowMobileImageView(bundleImageView("searchsdk-mobile")),
      thirdRowExtension(KSLabel::make<KSSubtitleLabel>()),
      thirdRowExtnImageView(bundleImageView("searchsdk-extn")) {}

std::shared_ptr<KSSearchResultViewCell> KSSearchResultViewCell::make(ui::TableViewCellStyle style,
                                                                     std::string reuseIdentifier) {
  auto cell = std::make_shared<KSSearchResultViewCell>(style, std::move(reuseIdentifier));
  // configureCell is virtual, and a call from the constructor would run this class's version
  // instead of an override, so layout is a second step after construction.
  cell->configureCell();
  return cell;
}

void KSSearchResultViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  configureCell();
}

// Layout is meant to run once per cell: a second run would wrap the rows in another column and add
// the constraints again.
void KSSearchResultViewCell::configureCell() {
  const auto content = contentView();
  // The three rows are still empty here and get their views further down; a stack can be placed
  // before it is filled.
  const auto column = newStack(Axis::vertical, Alignment::fill, kGap,
                               {firstRowStackView, secondRowStackView, thirdRowStackView});
  arrange(*cellStackView, Axis::horizontal, Alignment::center, kGap, {resultImageView, column});
  // The outer stack goes in with addSubview rather than through arrange, so its own flag has to be
  // turned off here; otherwise constraints derived from its frame would clash with the four below.
  cellStackView->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(cellStackView);
  const auto margins = content->layoutMarginsGuide();
  // The bottom follows the top's sign, so the stack reaches 8 points past the bottom margin.
  ui::LayoutConstraint::activate({
      cellStackView->leadingAnchor().constraintEqualTo(margins.leadingAnchor()),
      cellStackView->trailingAnchor().constraintEqualTo(margins.trailingAnchor()),
      cellStackView->topAnchor().constraintEqualTo(margins.topAnchor(), kGap),
      cellStackView->bottomAnchor().constraintEqualTo(margins.bottomAnchor(), kGap),
  });
  constrainSize(*resultImageView, kPhotoSide, kPhotoSide);

  arrange(*firstRowStackView, Axis::horizontal, Alignment::center, kGap, {attachmentImageView, resultTitle});
  constrainSize(*attachmentImageView, kAttachmentSide, kAttachmentSide);

  arrange(*secondRowStackView, Axis::horizontal, Alignment::center, kGap, {resultSubtitle, timeOrModule});
  ui::LayoutConstraint::activate({timeOrModule->heightAnchor().constraintEqualToConstant(kLineHeight)});

  const auto mobile =
      newStack(Axis::horizontal, Alignment::fill, kIconGap, {thirdRowMobileImageView, thirdRowMobile});
  // The mobile icon is narrower than the extension icon, 10 against 15 wide, at the same height of
  // 15.
  constrainSize(*thirdRowMobileImageView, kMobileIconWidth, kContactIconSide);
  const auto extension =
      newStack(Axis::horizontal, Alignment::fill, kIconGap, {thirdRowExtnImageView, thirdRowExtension});
  constrainSize(*thirdRowExtnImageView, kContactIconSide, kContactIconSide);
  // An empty stack has no content width of its own, so it can take the room the two groups leave
  // and they stay at the leading side.
  const auto spacer = std::make_shared<ui::StackView>();
  ui::LayoutConstraint::activate(
      {spacer->heightAnchor().constraintEqualToConstant(kLineHeight),
       spacer->widthAnchor().constraintGreaterThanOrEqualToConstant(kSpacerMinimumWidth)});
  arrange(*thirdRowStackView, Axis::horizontal, Alignment::fill, kThirdRowGap, {mobile, extension, spacer});

  // A limit of 0 means as many lines as the text needs. After a long press the flag is true, lines
  // becomes 0, the flag is cleared, and the next cell laid out gets 1 again. Any cell laid out
  // between the setting of the flag and this point would use it up instead.
  const int lines = isLongPressedCell ? 0 : 1;
  isLongPressedCell = false;
  resultTitle->setNumberOfLines(lines);
  resultSubtitle->setNumberOfLines(lines);
}

void KSSearchResultViewCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // Work queued for the old row is cancelled first, before the views it may touch are reset.
  queue.cancelAllOperations();
  for (auto* view : std::initializer_list<ui::View*>{
           thirdRowStackView.get(), thirdRowMobileImageView.get(), thirdRowExtnImageView.get(),
           thirdRowMobile.get(), thirdRowExtension.get(), timeOrModule.get(), textIconForResult.get()}) {
    view->setHidden(true);
  }
  cellStackView->setAlignment(Alignment::center);
  attachmentImageView->setHidden(true);
  removeImageSubviews(*attachmentImageView);
  resultImageView->setImage(nullptr);
  removeImageSubviews(*resultImageView);
  resultTitle->setText(std::nullopt);
  resultTitle->setAttributedText(std::nullopt);
  // Undoes the unlimited lines a long press may have given this cell.
  resultTitle->setNumberOfLines(1);
  // Bold is taken off the current font, so a title made bold for one row is not bold in the next.
  resultTitle->setFont(removeBold(resultTitle->font()));
  resultSubtitle->setNumberOfLines(1);
  // serviceName still names the row just left, as it is not cleared here; an unset name matches
  // nothing.
  if (serviceName == searchclient::KSClientServiceNameConstants::Quillo) {
    const auto theme = ThemeService::sharedInstance().theme();
    resultTitle->setTextColor(theme->titleColor());
    resultTitle->setFont(theme->titleFont());
  }
}

}  // namespace searchkit
