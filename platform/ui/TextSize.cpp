/*
 * Keeps one process-wide scale in a function-local atomic, created at 1 on first use.
 */
#include "platform/ui/TextSize.h"

#include <atomic>

namespace platform::ui {
namespace {

std::atomic<double>& currentScale() {
  static std::atomic<double> scale{1};
  return scale;
}

}  // namespace

double TextSize::scale() { return currentScale(); }

void TextSize::setScale(double scale) { currentScale() = scale; }

}  // namespace platform::ui
