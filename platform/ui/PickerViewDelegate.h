#pragma once

#include <optional>
#include <string>

namespace platform::ui {

class PickerView;

class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate() = default;

  // None leaves the picker's own height.
  virtual std::optional<double> rowHeight(PickerView&, int /*component*/) { return std::nullopt; }
  virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) {
    return std::nullopt;
  }
  // A person settled on the row; a selection made in code is not reported.
  virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

}  // namespace platform::ui
