#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/TextAttributes.h"

namespace kanalytics {

// The host's look for the SDK's feedback form and its attachment list; every member optional, as
// in KATheme.
class KAFeedbackTheme {
 public:
  virtual ~KAFeedbackTheme() = default;

  virtual std::optional<platform::ui::Color> viewBGColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> contentBGColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> textFieldTextColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> textViewTextColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> textFieldPlaceholderColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> textViewPlaceholderColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> attachmentTableCellBGColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> attachmentTableCellSizeLabelTextColor() const {
    return std::nullopt;
  }
  virtual std::optional<platform::ui::Color> separatorColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> switchOnTintColor() const { return std::nullopt; }
  virtual std::optional<platform::ui::Color> switchOffTintColor() const { return std::nullopt; }
};

}  // namespace kanalytics
