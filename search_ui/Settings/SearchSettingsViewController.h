#pragma once

#include <memory>

#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// The search settings screen. The settings screens are still to come: it shows nothing yet.
class SearchSettingsViewController : public KSViewController {
 public:
  static std::shared_ptr<SearchSettingsViewController> vcInstanceFromStoryboard() { return std::make_shared<SearchSettingsViewController>(); }
};

}  // namespace searchkit
