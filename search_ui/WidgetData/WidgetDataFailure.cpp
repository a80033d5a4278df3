/*
 * Judges from the stored service order whether the current user has anything to search, and offers
 * a retry when not. The answer is worked out afresh on each call from the order and the
 * downloader's in-progress flag, so no state is kept here. The list view and the snackbar show the
 * same words, and both retries end in downloadAgain.
 */
#include "search_ui/WidgetData/WidgetDataFailure.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"

namespace searchkit {

bool WidgetDataFailure::leavesNothingToSearch() {
  const auto kuid = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  const auto order = kuid ? UserPrefManager::storedOrderedServiceListForUser(*kuid) : std::nullopt;
  // No current user and no stored order both end here and count as nothing to search.
  if (!order) return true;
  // The stored empty order reads back as one empty key, which names no service.
  return std::all_of(order->begin(), order->end(), [](const std::string& key) {
    // An order holding only empty keys and All gives true; one other key is enough to give false.
    return key.empty() || key == searchclient::KSClientServiceNameConstants::All;
  });
}

// While a retry is running this is false even though the order is still empty, so the failure is
// not shown during the download.
bool WidgetDataFailure::stands() {
  return leavesNothingToSearch() && !WidgetDataDownloader::IsWidgetSyncInProgress;
}

std::shared_ptr<SearchResultsErrorMessage> WidgetDataFailure::makeView(const platform::ui::Rect& frame) {
  auto view = SearchResultsErrorMessage::make(frame, SearchResultErrorType::unKnown, {});
  view->errorMessageSubject->setText(kFailedText);
  view->retryButton->addAction([](platform::ui::Control&) { downloadAgain(); },
                               platform::ui::ControlEvent::touchUpInside);
  return view;
}

bool WidgetDataFailure::inSight(const platform::ui::ViewController& screen) {
  const auto navigation = screen.navigationController();
  if (!navigation) return false;
  const auto& stack = navigation->viewControllers();
  const auto at = std::find_if(stack.begin(), stack.end(),
                               [&screen](const auto& shown) { return shown.get() == &screen; });
  if (at == stack.end()) return false;
  // With nothing above the screen the range is empty and all_of gives true. A stack of screen,
  // download screen gives true; screen, other screen, download screen gives false.
  return std::all_of(std::next(at), stack.end(), [](const auto& above) {
    return std::dynamic_pointer_cast<WidgetDataDownloaderVC>(above) != nullptr;
  });
}

std::shared_ptr<SnackbarUtils::ShownMessage> WidgetDataFailure::tell() {
  return SnackbarUtils::showMessageWithAction(kFailedText, I18NUtil::ErrorMessages::Retry(), &downloadAgain);
}

void WidgetDataFailure::downloadAgain() {
  const auto kit = KeloSearchKit::sharedInstance();
  // The force goes up before the screen is shown, so a due check made from then on already finds
  // it.
  KeloSearchKit::setForceWidgetSync();
  kit->showWidgetDownloadingScreen(kit->appViewController());
}

}  // namespace searchkit
