#include "search_ui/Callouts/KeyValueTableViewCell.h"

#include "platform/ui/NibRegistry.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr double kRowWidth = 375;
constexpr double kRowHeight = 64;
constexpr double kInset = 16;
constexpr double kLineHeight = 22;

}  // namespace

void KeyValueTableViewCell::registerNib() {
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<KeyValueTableViewCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kRowWidth, kRowHeight));
    auto content = std::make_shared<ui::View>(ui::Rect(0, 0, kRowWidth, kRowHeight));
    auto label =
        std::make_shared<KSLargeSubtitleLabel>(ui::Rect(kInset, 8, kRowWidth - 2 * kInset, kLineHeight));
    auto value = std::make_shared<KSTitleLabel>(
        ui::Rect(kInset, 8 + kLineHeight + 4, kRowWidth - 2 * kInset, kLineHeight));
    content->addSubview(label);
    content->addSubview(value);
    cell->contentView()->addSubview(content);
    cell->contentVIew = content;
    cell->dataLabel = label;
    cell->dataValue = value;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

}  // namespace searchkit
