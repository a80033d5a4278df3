/*
 * Guards one optional string with a mutex; reads copy it under the lock, so callers never hold a
 * reference into it.
 */
#include "platform/ui/Pasteboard.h"

namespace platform::ui {

Pasteboard& Pasteboard::general() {
  static Pasteboard pasteboard;
  return pasteboard;
}

std::optional<std::string> Pasteboard::string() const {
  std::lock_guard lock(mutex_);
  return string_;
}

void Pasteboard::setString(std::optional<std::string> text) {
  std::lock_guard lock(mutex_);
  string_ = std::move(text);
}

}  // namespace platform::ui
