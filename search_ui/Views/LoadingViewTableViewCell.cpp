/*
 * Builds the loading row in code: registerNib stores a factory under kNibName that makes the cell
 * with a header strip and a centred spinner, and awakeFromNib then colours and hides the strip and
 * scales the spinner. The two meet through the cell's weak pointers to those views.
 */
#include "search_ui/Views/LoadingViewTableViewCell.h"

#include "platform/ui/AffineTransform.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kLoadingRowWidth = 375;
constexpr double kLoadingRowHeight = 60;
constexpr double kHeaderHeight = 10;
constexpr double kIndicatorSide = 20;

}  // namespace

void LoadingViewTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<LoadingViewTableViewCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kLoadingRowWidth, kLoadingRowHeight));
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, kLoadingRowWidth, kHeaderHeight));
    auto indicator = std::make_shared<ui::ActivityIndicatorView>();
    // Centres the spinner in the row: x is (375 - 20) / 2 = 177.5 and y is (60 - 20) / 2 = 20.
    indicator->setFrame(ui::Rect((kLoadingRowWidth - kIndicatorSide) / 2, (kLoadingRowHeight - kIndicatorSide) / 2, kIndicatorSide,
                                 kIndicatorSide));
    cell->contentView()->addSubview(header);
    cell->contentView()->addSubview(indicator);
    // These pointers do not own the views; the content view does.
    cell->sectionHeaderView = header;
    cell->activityIndicator = indicator;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void LoadingViewTableViewCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  // Null when the cell was not filled by the factory, and the styling is then skipped.
  if (const auto header = sectionHeaderView.lock()) {
    header->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
    header->setHidden(true);
  }
  if (const auto indicator = activityIndicator.lock()) {
    indicator->setTransform(ui::AffineTransform::scale(kIndicatorScale, kIndicatorScale));
  }
}

}  // namespace searchkit
