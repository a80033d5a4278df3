#pragma once

#include <memory>

#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// The saved-search manager. The settings screens are still to come: it shows nothing yet.
class SavedSearchViewController : public KSViewController {
 public:
  static std::shared_ptr<SavedSearchViewController> vcInstanceFromStoryboard() { return std::make_shared<SavedSearchViewController>(); }
};

}  // namespace searchkit
