#pragma once

#include <memory>

#include "platform/foundation/NotificationToken.h"
#include "search_ui/Base/KSViewController.h"

namespace searchkit {

class CircularProgressBar;
class KSHeaderLabel;
class KSSubtitleLabel;

// Holds the user while the widget data downloads: input blocked, the navigation bar hidden. It
// goes when the download ends or 15 seconds after it loaded, whichever comes first.
class WidgetDataDownloaderVC : public KSViewController {
 public:
  static constexpr const char* kDownloadingText = "Downloading Data";
  static constexpr const char* kPleaseWaitText = "Please wait while the account related data is being downloaded.";

  static std::shared_ptr<WidgetDataDownloaderVC> vcInstanceFromStoryboard();

  // The screen's view with its three outlets, as its storyboard lays them out.
  void loadView() override;
  void viewDidLoad() override;
  // Takes this screen off the host's navigation stack, once; the bar shows again.
  void widgetDataDownloaded();
  // Closes the screen at the end of the download; a later call replaces the observation.
  void configureNotifications();

  std::shared_ptr<KSSubtitleLabel> fetchingFromServerMsgLabel() const { return fetchingFromServerMsgLabel_.lock(); }
  std::shared_ptr<KSHeaderLabel> downloadingDataLabel() const { return downloadingDataLabel_.lock(); }
  std::shared_ptr<CircularProgressBar> circularProgressbar() const { return circularProgressbar_.lock(); }

 private:
  // Held by the view, as outlets are.
  std::weak_ptr<KSSubtitleLabel> fetchingFromServerMsgLabel_;
  std::weak_ptr<KSHeaderLabel> downloadingDataLabel_;
  std::weak_ptr<CircularProgressBar> circularProgressbar_;
  platform::NotificationToken downloadObservation_;
};

}  // namespace searchkit
