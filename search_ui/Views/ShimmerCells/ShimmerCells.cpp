#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"
#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kPlaceholderWidth = 375;

// A grey block the shimmer sweeps over.
std::shared_ptr<ui::View> block(ui::Rect frame, ui::View& parent) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(ColorConstants::Components::ShimmerView::BackgroundColor());
  parent.addSubview(view);
  return view;
}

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
  resultImageView = block(ui::Rect(16, 12, 48, 48), content);
  titleView = block(ui::Rect(76, 16, 200, 14), content);
  subtitle = block(ui::Rect(76, 40, 140, 12), content);
}

void ShimmerTableViewCell::registerNib() { registerPlaceholder<ShimmerTableViewCell>(kNibName, 72); }

SectionLoadMoreShimmerCell::SectionLoadMoreShimmerCell()
    : TableViewCell(ui::TableViewCellStyle::standard, kNibName),
      HeaderContainerView(std::make_shared<ui::StackView>(ui::Rect(0, 0, kPlaceholderWidth, 40))),
      WithOutHeaderViewTopInsect(std::make_shared<ui::View>(ui::Rect(0, 0, kPlaceholderWidth, 8))) {
  auto& content = *contentView();
  content.addSubview(HeaderContainerView);
  headerView = block(ui::Rect(16, 12, 120, 16), *HeaderContainerView);
  HeaderContainerView->addArrangedSubview(headerView);
  content.addSubview(WithOutHeaderViewTopInsect);
  WithOutHeaderViewTopInsect->setHidden(true);
  row1ImageView = block(ui::Rect(16, 52, 48, 48), content);
  row1TitleView = block(ui::Rect(76, 56, 200, 14), content);
  row1SubtitleView = block(ui::Rect(76, 80, 140, 12), content);
  row2ImageView = block(ui::Rect(16, 112, 48, 48), content);
  row2TitleView = block(ui::Rect(76, 116, 200, 14), content);
  row2SubtitleView = block(ui::Rect(76, 140, 140, 12), content);
}

void SectionLoadMoreShimmerCell::registerNib() { registerPlaceholder<SectionLoadMoreShimmerCell>(kNibName, 172); }

ShimmerHeaderCell::ShimmerHeaderCell() : TableViewHeaderFooterView(kNibName) {
  headerTitle = block(ui::Rect(16, 12, 120, 16), *contentView());
}

void ShimmerHeaderCell::registerNib() { registerPlaceholder<ShimmerHeaderCell>(kNibName, 40); }

}  // namespace searchkit
