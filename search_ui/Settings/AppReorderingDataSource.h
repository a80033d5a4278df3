#pragma once

#include <memory>
#include <string>
#include <vector>

namespace searchkit {

class AppReorderDataModal;

// What a two-list reorder screen shows and where it stores the result.
class AppReorderingDataSource {
 public:
  using Apps = std::vector<std::shared_ptr<AppReorderDataModal>>;

  virtual ~AppReorderingDataSource() = default;

  virtual std::string viewControllerTitle() const = 0;
  virtual std::string headerTitle() const = 0;
  virtual Apps getIncludeAppsData() = 0;
  virtual Apps getExcludeAppsData() = 0;
  // Called with the screen's committed lists in place, after "Done".
  virtual void savedAndUpdateChanges() = 0;
};

}  // namespace searchkit
