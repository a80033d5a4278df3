/*
 * Supplies the counts a PickerView reads when it reloads; negative counts are taken as zero.
 */
#pragma once

namespace platform::ui {

class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource() = default;

  virtual int numberOfComponents(PickerView&) = 0;
  virtual int numberOfRows(PickerView&, int component) = 0;
};

}  // namespace platform::ui
