/*
 * Caches each component's row count and selected row, so counts and selections are answered
 * without asking the data source. Titles and row heights are asked of the delegate each time.
 * Until the first reloadAllComponents there are no components, and every index is out of range.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"

namespace platform::ui {

// The pointer is into components_, so it must not be kept across a reloadAllComponents, which may
// move the storage.
PickerView::Component* PickerView::component(int index) {
  if (index < 0 || index >= numberOfComponents()) return nullptr;
  return &components_[static_cast<std::size_t>(index)];
}

const PickerView::Component* PickerView::component(int index) const {
  if (index < 0 || index >= numberOfComponents()) return nullptr;
  return &components_[static_cast<std::size_t>(index)];
}

void PickerView::reloadAllComponents() {
  const auto source = dataSource_.lock();
  const int count = source ? std::max(0, source->numberOfComponents(*this)) : 0;
  // Wheels that remain keep their selection for reloadComponent to clamp; new ones start at -1.
  components_.resize(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) reloadComponent(index);
}

void PickerView::reloadComponent(int index) {
  auto* wheel = component(index);
  if (!wheel) return;
  const auto source = dataSource_.lock();
  wheel->rows = source ? std::max(0, source->numberOfRows(*this, index)) : 0;
  // The wheel stays where it was as far as the new rows reach.
  if (wheel->rows == 0) {
    wheel->selected = -1;
  } else {
    // With 5 rows, a selection of 7 becomes 4, and a new wheel's -1 becomes 0.
    wheel->selected = std::clamp(wheel->selected, 0, wheel->rows - 1);
  }
}

int PickerView::numberOfRows(int index) const {
  const auto* wheel = component(index);
  return wheel ? wheel->rows : 0;
}

int PickerView::selectedRow(int index) const {
  const auto* wheel = component(index);
  return wheel ? wheel->selected : -1;
}

void PickerView::selectRow(int row, int index, bool) {
  auto* wheel = component(index);
  if (wheel && row >= 0 && row < wheel->rows) wheel->selected = row;
}

bool PickerView::pickRow(int row, int index) {
  auto* wheel = component(index);
  if (!wheel || row < 0 || row >= wheel->rows) return false;
  // Set before the delegate is called, so selectedRow already gives the new row there.
  wheel->selected = row;
  if (const auto delegate = delegate_.lock()) delegate->didSelectRow(*this, row, index);
  return true;
}

double PickerView::rowHeight(int index) {
  const auto delegate = delegate_.lock();
  const auto height = delegate ? delegate->rowHeight(*this, index) : std::nullopt;
  // The default height serves both when there is no delegate and when it gives no height.
  return height.value_or(kDefaultRowHeight);
}

std::optional<std::string> PickerView::title(int row, int index) {
  // Checked against the cached count, so the delegate is asked only about rows known since the
  // last reload.
  if (row < 0 || row >= numberOfRows(index)) return std::nullopt;
  const auto delegate = delegate_.lock();
  return delegate ? delegate->titleForRow(*this, row, index) : std::nullopt;
}

}  // namespace platform::ui
