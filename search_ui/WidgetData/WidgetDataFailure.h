#pragma once

#include <memory>

#include "search_ui/Utils/SnackbarUtils.h"

namespace platform::ui {
class ViewController;
struct Rect;
}

namespace searchkit {

class SearchResultsErrorMessage;

// What the screens that read the downloaded service order say when its download failed, and the
// way they offer to try again. Main queue.
class WidgetDataFailure {
 public:
  static constexpr const char* kFailedText = "Data sync failed";

  // Whether the current user's stored order names no service to search, so that the search has
  // nothing to ask for until a download brings one. Reads the order without starting a download.
  static bool leavesNothingToSearch();
  // Whether the failure stands: nothing to search, and no download under way that may bring it.
  static bool stands();
  // The failure said where a list would be: the words, and a Retry that downloads again.
  static std::shared_ptr<SearchResultsErrorMessage> makeView(const platform::ui::Rect& frame);
  // Whether `screen` is what the person sees of its navigation stack: on top, or under the download
  // screen alone.
  static bool inSight(const platform::ui::ViewController& screen);
  // The failure in a snackbar whose Retry downloads the widget data again.
  static std::shared_ptr<SnackbarUtils::ShownMessage> tell();
  // A forced download, with the download screen over the host's screen until it ends.
  static void downloadAgain();
};

}  // namespace searchkit
