#pragma once

#include <string>

namespace platform::ui {
class View;
}

namespace searchkit {

// What an All-tab service header asks of its table. Main queue.
class HeaderViewDelegate {
 public:
  virtual ~HeaderViewDelegate() = default;

  // The header's view-all button: move to the service's own tab.
  virtual void toggleSection(platform::ui::View& header, const std::string& serviceName) = 0;
};

}  // namespace searchkit
