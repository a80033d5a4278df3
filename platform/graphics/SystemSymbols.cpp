#include "platform/graphics/SystemSymbols.h"

#include "platform/graphics/ImageContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Color.h"

namespace platform::graphics {
namespace {

constexpr ui::Size kShareSymbolSize{18, 24};
constexpr double kStroke = 2;
// Where the box starts below the arrow's tip, and the gap the shaft passes through.
constexpr double kBoxTop = 9;
constexpr double kShaftGap = 3;

std::shared_ptr<const ui::Image> shareSymbol() {
  const auto width = kShareSymbolSize.width;
  const auto height = kShareSymbolSize.height;
  ImageContext context(kShareSymbolSize, false, ui::Application::shared().device().screenScale);
  const auto color = ui::Color::systemBlue();
  // The open box, its top broken where the shaft leaves it.
  context.fillRect({0, kBoxTop, kStroke, height - kBoxTop}, color);
  context.fillRect({width - kStroke, kBoxTop, kStroke, height - kBoxTop}, color);
  context.fillRect({0, height - kStroke, width, kStroke}, color);
  context.fillRect({0, kBoxTop, width / 2 - kShaftGap, kStroke}, color);
  context.fillRect({width / 2 + kShaftGap, kBoxTop, width / 2 - kShaftGap, kStroke}, color);
  // The arrow: its shaft from the top, and a head of two steps.
  context.fillRect({width / 2 - kStroke / 2, 0, kStroke, height - 2 * kBoxTop}, color);
  context.fillRect({width / 2 - 2 * kStroke, kStroke, 4 * kStroke, kStroke}, color);
  context.fillRect({width / 2 - 3 * kStroke, 2 * kStroke, 6 * kStroke, kStroke}, color);
  return context.image();
}

}  // namespace

std::shared_ptr<const ui::Image> barButtonSystemItemImage(ui::BarButtonSystemItem item) {
  return item == ui::BarButtonSystemItem::action ? shareSymbol() : nullptr;
}

}  // namespace platform::graphics
