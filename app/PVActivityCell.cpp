/*
 * Builds the three text lines of a list row once, in the constructor, and afterwards only swaps
 * their text in show(). The cell keeps weak pointers to its labels, so the content view they are
 * added to is what keeps them alive, and each write locks its label first.
 */
#include "app/PVActivityCell.h"

#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

std::shared_ptr<ui::Label> activityLine(ui::View& content, int line, double margin, double lineHeight,
                                        double width) {
  auto label = std::make_shared<ui::Label>(ui::Rect{margin, margin + line * lineHeight, width - 2 * margin, lineHeight});
  content.addSubview(label);
  return label;
}

void setOrClear(const std::weak_ptr<ui::Label>& label, const std::optional<std::string>& text) {
  if (const auto shown = label.lock()) shown->setText(text.value_or(""));
}

}  // namespace

PVActivityCell::PVActivityCell(const char* reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::standard, reuseIdentifier) {
  const auto content = contentView();
  title_ = activityLine(*content, 0, kMargin, kLineHeight, kRowWidth);
  subtitle_ = activityLine(*content, 1, kMargin, kLineHeight, kRowWidth);
  date_ = activityLine(*content, 2, kMargin, kLineHeight, kRowWidth);
}

void PVActivityCell::show(const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                          const std::optional<std::string>& date) {
  setOrClear(title_, title);
  setOrClear(subtitle_, subtitle);
  setOrClear(date_, date);
}

}  // namespace keyvant
