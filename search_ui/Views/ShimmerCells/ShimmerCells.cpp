/*
 * Builds grey placeholder rows and headers, plus a separator line cell and a titled collection
 * header. The constructors create the subviews with fixed frames, and each registerNib registers a
 * factory that sets a 375-point width and the class's own height. Colours, corners and touch
 * settings follow in awakeFromNib where a class has one. Work that depends on the laid-out size,
 * such as bar widths and the header's shadow, is queued on the main thread and reaches its targets
 * through weak pointers. The sweep animation is not started here.
 */
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kPlaceholderWidth = 375;
constexpr double kBarCornerRadius = 5;
constexpr double kInnerShadowRadius = 3;
constexpr double kTitleShare = 0.75;
constexpr double kSubtitleShare = 0.5;
// Older pad systems inset the row's content by themselves; the placeholder moves back to match.
constexpr double kOldPadLeading = -40;

// A grey shape the shimmer sweeps over, in `parent`.
std::shared_ptr<ui::View> bar(ui::Rect frame, ui::View& parent) {
  auto view = std::make_shared<ui::View>(frame);
  parent.addSubview(view);
  return view;
}

// A bar in a vertical stack, with an active width constraint of the nib's width.
std::shared_ptr<ui::View> stackedBar(ui::Rect frame, ui::StackView& stack,
                                     std::weak_ptr<ui::LayoutConstraint>& width) {
  auto view = std::make_shared<ui::View>(frame);
  stack.addArrangedSubview(view);
  // The width starts at the frame's value, 200 for a title bar, and sizeBarsLater changes the
  // constant afterwards. Only a weak pointer goes out through `width`, so its users must lock it
  // and accept that it may be gone.
  const auto constraint = view->widthAnchor().constraintEqualToConstant(frame.width());
  constraint->setActive(true);
  width = constraint;
  return view;
}

std::shared_ptr<ui::StackView> barStack(ui::Rect frame, ui::View& parent) {
  auto stack = std::make_shared<ui::StackView>(frame);
  stack->setAxis(ui::StackView::Axis::vertical);
  parent.addSubview(stack);
  return stack;
}

void fill(std::initializer_list<ui::View*> views) {
  // The raw pointers are borrowed for this call only; the cells' shared pointers keep the views
  // alive.
  for (auto* view : views) view->setBackgroundColor(ColorConstants::Components::ShimmerView::BackgroundColor());
}

void roundCorners(std::initializer_list<ui::View*> views) {
  for (auto* view : views) view->layer().cornerRadius = kBarCornerRadius;
}

// Half the height gives a circle only for a square view whose bounds are already set: the 48 by 48
// image gets a radius of 24.
void makeCircle(ui::View& view) { view.layer().cornerRadius = view.bounds().height() / 2; }

ui::Color themeBackground() { return ThemeService::sharedInstance().theme()->viewBackGroundColor(); }

std::shared_ptr<ui::View> plainBackground() {
  auto view = std::make_shared<ui::View>();
  view->setBackgroundColor(themeBackground());
  return view;
}

// Once the first layout pass has sized the container, the title bar takes three quarters of its
// width and the subtitle bar half.
void sizeBarsLater(const std::shared_ptr<ui::StackView>& container, std::weak_ptr<ui::LayoutConstraint> title,
                   std::weak_ptr<ui::LayoutConstraint> subtitle) {
  // The captures are all weak, so a cell dropped before its turn is left alone. The widths are
  // worked out once and do not follow a later resize.
  performUIUpdatesOnMain([container = std::weak_ptr(container), title = std::move(title),
                          subtitle = std::move(subtitle)] {
    const auto shown = container.lock();
    if (!shown) return;
    // A container 280 points wide gives a title bar of 0.75 * 280 = 210 and a subtitle bar of 0.5
    // * 280 = 140.
    const double width = shown->bounds().width();
    if (const auto constraint = title.lock()) constraint->setConstant(kTitleShare * width);
    if (const auto constraint = subtitle.lock()) constraint->setConstant(kSubtitleShare * width);
  });
}

bool isOldPadSystem() {
  if (ui::Application::shared().traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::pad) return false;
  const auto version = ui::SystemVersion::number();
  // Both ends count, so 11.0 and 11.9 match and 12.0 does not. An unknown version is treated as
  // not old.
  return version && *version >= 11.0 && *version <= 11.9;
}

// View must have a default constructor and derive from ui::View. The factory makes a new view on
// each call and captures only the height, so nothing is shared between placeholders.
template <typename View>
void registerPlaceholder(const char* name, double height) {
  ui::NibRegistry::shared().registerNib(name, [height](const std::shared_ptr<ui::Responder>&) {
    auto view = std::make_shared<View>();
    view->setFrame(ui::Rect(0, 0, kPlaceholderWidth, height));
    return std::vector<std::shared_ptr<ui::View>>{view};
  });
}

}  // namespace

ShimmerTableViewCell::ShimmerTableViewCell() : TableViewCell(ui::TableViewCellStyle::standard, kNibName) {
  auto& content = *contentView();
  resultImageView = bar(ui::Rect(16, 12, 48, 48), content);
  // The constraint is kept in a field so that awakeFromNib can move the image on old pad systems.
  const auto leading = resultImageView->leadingAnchor().constraintEqualTo(content.leadingAnchor(), 16);
  leading->setActive(true);
  leadingContraint = leading;
  resultContainerStackView = barStack(ui::Rect(76, 16, 280, 36), content);
  titleView = stackedBar(ui::Rect(0, 0, 200, 14), *resultContainerStackView, titleWidth);
  subtitle = stackedBar(ui::Rect(0, 24, 140, 12), *resultContainerStackView, subtitleWidth);
}

void ShimmerTableViewCell::registerNib() { registerPlaceholder<ShimmerTableViewCell>(kNibName, 72); }

void ShimmerTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // The radius comes from the image's bounds, which the constructor has already set, so this need
  // not wait for layout.
  makeCircle(*resultImageView);
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  roundCorners({titleView.get(), subtitle.get()});
  setBackgroundColor(themeBackground());
  fill({resultImageView.get(), titleView.get(), subtitle.get()});
  sizeBarsLater(resultContainerStackView, titleWidth, subtitleWidth);
  if (isOldPadSystem()) {
    // The leading edge moves from 16 to -40, which is 56 points to the left. The block holds only
    // the weak constraint and not the cell.
    performUIUpdatesOnMain([leading = leadingContraint] {
      if (const auto constraint = leading.lock()) constraint->setConstant(kOldPadLeading);
    });
  }
}

// One cell stands in for a section header and two result rows. The images start at y = 64 and y =
// 124, 60 points apart, and the second ends at 124 + 48 = 172, inside the cell's height of 184.
SectionLoadMoreShimmerCell::SectionLoadMoreShimmerCell()
    : TableViewCell(ui::TableViewCellStyle::standard, kNibName),
      HeaderContainerView(std::make_shared<ui::StackView>(ui::Rect(0, 0, kPlaceholderWidth, 52))),
      WithOutHeaderViewTopInsect(std::make_shared<ui::View>(ui::Rect(0, 0, kPlaceholderWidth, 8))) {
  auto& content = *contentView();
  content.addSubview(HeaderContainerView);
  HeaderContainerView->setAxis(ui::StackView::Axis::vertical);
  sectionPaddingView = std::make_shared<ui::View>(ui::Rect(0, 0, kPlaceholderWidth, 12));
  HeaderContainerView->addArrangedSubview(sectionPaddingView);
  headerView = std::make_shared<ui::View>(ui::Rect(16, 24, 120, 16));
  HeaderContainerView->addArrangedSubview(headerView);
  content.addSubview(WithOutHeaderViewTopInsect);
  // This strip lies over the top 8 points of the header container, so it starts hidden while that
  // container is shown.
  WithOutHeaderViewTopInsect->setHidden(true);
  row1ImageView = bar(ui::Rect(16, 64, 48, 48), content);
  row1ResultContainerView = barStack(ui::Rect(76, 68, 280, 36), content);
  row1TitleView = stackedBar(ui::Rect(0, 0, 200, 14), *row1ResultContainerView, row1TitleWidth);
  row1SubtitleView = stackedBar(ui::Rect(0, 24, 140, 12), *row1ResultContainerView, row1SubTitleWidth);
  row2ImageView = bar(ui::Rect(16, 124, 48, 48), content);
  row2ResultContainerView = barStack(ui::Rect(76, 128, 280, 36), content);
  row2TitleView = stackedBar(ui::Rect(0, 0, 200, 14), *row2ResultContainerView, row2TitleWidth);
  row2SubtitleView = stackedBar(ui::Rect(0, 24, 140, 12), *row2ResultContainerView, row2SubtitleWidth);
}

void SectionLoadMoreShimmerCell::registerNib() { registerPlaceholder<SectionLoadMoreShimmerCell>(kNibName, 184); }

void SectionLoadMoreShimmerCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // Drawn at once, with the nib's frame, unlike the header placeholder's.
  addInnerShadow(*sectionPaddingView, {ShadowEdge::top}, kInnerShadowRadius);
  setBackgroundColor(themeBackground());
  setBackgroundView(plainBackground());
  headerView->layer().cornerRadius = kBarCornerRadius;
  fill({headerView.get(), sectionPaddingView.get()});
  // A placeholder has nothing to open, so it takes no touches and shows no selection.
  setUserInteractionEnabled(false);
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  // Both rows go through the same steps by way of this table of references to the cell's members.
  // Values are matched to fields by position: swapping the two width constraints would still
  // compile, but would give the title bar half the width and the subtitle three quarters.
  const struct {
    std::shared_ptr<ui::StackView>& container;
    std::weak_ptr<ui::LayoutConstraint>& titleWidth;
    std::weak_ptr<ui::LayoutConstraint>& subtitleWidth;
    std::shared_ptr<ui::View>& image;
    std::shared_ptr<ui::View>& title;
    std::shared_ptr<ui::View>& subtitle;
  } rows[] = {
      {row1ResultContainerView, row1TitleWidth, row1SubTitleWidth, row1ImageView, row1TitleView, row1SubtitleView},
      {row2ResultContainerView, row2TitleWidth, row2SubtitleWidth, row2ImageView, row2TitleView, row2SubtitleView},
  };
  for (const auto& row : rows) {
    // The constraints are copied into the queued block, so it does not depend on this local table,
    // which is gone by then.
    sizeBarsLater(row.container, row.titleWidth, row.subtitleWidth);
    roundCorners({row.title.get(), row.subtitle.get()});
    makeCircle(*row.image);
    fill({row.image.get(), row.title.get(), row.subtitle.get()});
  }
}

// The strip and title have the same sizes and places as in SectionLoadMoreShimmerCell, 12 points
// high and 120 by 16 at (16, 24), so the two placeholders look alike.
ShimmerHeaderCell::ShimmerHeaderCell() : TableViewHeaderFooterView(kNibName) {
  auto& content = *contentView();
  headerSectionPadding = bar(ui::Rect(0, 0, kPlaceholderWidth, 12), content);
  headerTitle = bar(ui::Rect(16, 24, 120, 16), content);
}

void ShimmerHeaderCell::registerNib() { registerPlaceholder<ShimmerHeaderCell>(kNibName, 52); }

void ShimmerHeaderCell::awakeFromNib() {
  TableViewHeaderFooterView::awakeFromNib();
  setBackgroundColor(themeBackground());
  setBackgroundView(plainBackground());
  headerTitle->layer().cornerRadius = kBarCornerRadius;
  fill({headerTitle.get(), headerSectionPadding.get()});
  setUserInteractionEnabled(false);
  // Queued so that the shadow is drawn after the current pass, when the strip can have its real
  // width and not the 375 points it was built with.
  setInnerShadowLater();
}

void ShimmerHeaderCell::setInnerShadowLater() {
  // shared_from_this needs a shared pointer that already owns the header, as the registered
  // factory provides. Calling this from the constructor would throw.
  performUIUpdatesOnMain([weak = std::weak_ptr(std::static_pointer_cast<ShimmerHeaderCell>(shared_from_this()))] {
    if (const auto header = weak.lock()) header->setInnerShadow();
  });
}

// Nothing drawn earlier is removed here, so a redraw has to clear the strip first, as
// traitCollectionDidChange does.
void ShimmerHeaderCell::setInnerShadow() { addInnerShadow(*headerSectionPadding, {ShadowEdge::top}, kInnerShadowRadius); }

void ShimmerHeaderCell::traitCollectionDidChange(const ui::TraitCollection& previous) {
  TableViewHeaderFooterView::traitCollectionDidChange(previous);
  // Only a switch of light or dark style leads to a redraw; other trait changes, such as a new
  // text size, return here. The version is tested first, so the style is not compared on systems
  // before 12.
  if (!ui::SystemVersion::isAtLeast(12) || previous.userInterfaceStyle == traitCollection().userInterfaceStyle) return;
  // The shadow's colours follow the appearance only when drawn again.
  removeAllSublayers(*headerSectionPadding);
  setInnerShadowLater();
}

SeparatorLineCell::SeparatorLineCell()
    : TableViewCell(ui::TableViewCellStyle::standard, kNibName),
      separatorLine(bar(ui::Rect(16, 0, kPlaceholderWidth - 16, 1), *contentView())) {}

void SeparatorLineCell::registerNib() { registerPlaceholder<SeparatorLineCell>(kNibName, 1); }

void SeparatorLineCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  // The colour is given as fixed components and not taken from the theme, so it is the same in
  // light and dark appearance.
  separatorLine->setBackgroundColor(ui::Color::rgba(0.9067422, 0.9013522, 0.9108856, 1));
}

// The label is 375 - 32 = 343 points wide, with 16 free on each side, and its 24 points of height
// leave 8 above and below in the 40-point header. Its text is left for the owner to set.
SectionHeaderCollectionReusableView::SectionHeaderCollectionReusableView()
    : CollectionReusableView(kNibName), titleLabel(std::make_shared<ui::Label>(ui::Rect(16, 8, kPlaceholderWidth - 32, 24))) {
  contentView()->addSubview(titleLabel);
}

void SectionHeaderCollectionReusableView::registerNib() {
  registerPlaceholder<SectionHeaderCollectionReusableView>(kNibName, 40);
}

}  // namespace searchkit
