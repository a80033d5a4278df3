#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace platform::ui {

// The device's copy-and-paste store. Safe from any thread.
class Pasteboard {
 public:
  static Pasteboard& general();

  std::optional<std::string> string() const;
  // None empties the pasteboard.
  void setString(std::optional<std::string> text);
  bool hasStrings() const { return string().has_value(); }

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> string_;
};

}  // namespace platform::ui
