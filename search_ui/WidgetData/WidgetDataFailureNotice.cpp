/*
 * Keeps the background of a list in step with whether the download failure stands. Each completion
 * notification is taken to the main queue, where a success first runs the owner's callback and
 * then update sets or clears the background. The list is held weakly, and update does nothing once
 * it is gone.
 */
#include "search_ui/WidgetData/WidgetDataFailureNotice.h"

#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsErrorMessage.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataFailure.h"

namespace searchkit {

namespace ui = platform::ui;

std::shared_ptr<WidgetDataFailureNotice> WidgetDataFailureNotice::make(std::weak_ptr<ui::TableView> list,
                                                                       std::function<void()> downloaded) {
  std::shared_ptr<WidgetDataFailureNotice> notice(new WidgetDataFailureNotice(std::move(list), std::move(downloaded)));
  // Observing starts here and not in the constructor, because weak_from_this gives an empty
  // pointer until a shared_ptr owns the object.
  notice->observation_ = platform::NotificationCenter::defaultCenter().addObserver(
      SearchQueryViewController::kWidgetDownloadComplete, nullptr,
      [weak = notice->weak_from_this()](const platform::Notification& end) {
        // Read before the hop to the main queue, so that the block carries a bool and not a
        // reference to the notification.
        const bool succeeded = WidgetDataDownloader::succeeded(end);
        performUIUpdatesOnMain([weak, succeeded] {
          const auto self = weak.lock();
          if (!self) return;
          // The callback runs first, so update judges the state it leaves behind. The local strong
          // pointer keeps the notice alive even if the callback lets go of it.
          if (succeeded && self->downloaded_) self->downloaded_();
          self->update();
        });
      });
  return notice;
}

WidgetDataFailureNotice::WidgetDataFailureNotice(std::weak_ptr<ui::TableView> list, std::function<void()> downloaded)
    : list_(std::move(list)), downloaded_(std::move(downloaded)) {}

WidgetDataFailureNotice::~WidgetDataFailureNotice() {
  const auto list = list_.lock();
  // A background that someone else has set since is left in place.
  if (list && shown_ && list->backgroundView() == shown_) list->setBackgroundView(nullptr);
}

void WidgetDataFailureNotice::update() {
  const auto list = list_.lock();
  if (!list) return;
  if (!WidgetDataFailure::stands()) {
    if (const auto gone = std::exchange(shown_, nullptr); gone && list->backgroundView() == gone)
      list->setBackgroundView(nullptr);
    return;
  }
  // The view is built once per failure and reused by later calls until the failure ends.
  if (!shown_) shown_ = WidgetDataFailure::makeView(list->bounds());
  if (list->backgroundView() != shown_) list->setBackgroundView(shown_);
}

}  // namespace searchkit
