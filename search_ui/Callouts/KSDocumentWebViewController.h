#pragma once

#include <optional>
#include <string>

#include "search_ui/Base/KSViewController.h"

namespace searchkit {

// A document preview: downloads the address through the callout attachment call and shows it.
// The callouts are still to come: it keeps the address and loads nothing yet.
class KSDocumentWebViewController : public KSViewController {
 public:
  std::optional<std::string> previewURL;
};

}  // namespace searchkit
