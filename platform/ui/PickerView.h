#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

class PickerViewDataSource;
class PickerViewDelegate;

// Spinning wheels of rows, one per component. The counts are read from the data source when it is
// reloaded; a component with rows always has one selected, the first unless told otherwise.
class PickerView : public View {
 public:
  static constexpr double kDefaultRowHeight = 32;

  using View::View;

  void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
  void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void reloadAllComponents();
  void reloadComponent(int component);
  int numberOfComponents() const { return static_cast<int>(components_.size()); }
  // 0 for a component that does not exist.
  int numberOfRows(int component) const;
  // -1 when the component has no rows.
  int selectedRow(int component) const;
  // Rows outside the component are ignored.
  void selectRow(int row, int component, bool animated);
  // A person turns the wheel to the row: selected, then the delegate hears it. False outside
  // the component.
  bool pickRow(int row, int component);
  double rowHeight(int component);
  std::optional<std::string> title(int row, int component);

 private:
  struct Component {
    int rows = 0;
    int selected = -1;
  };
  Component* component(int index);
  const Component* component(int index) const;

  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  std::vector<Component> components_;
};

}  // namespace platform::ui
