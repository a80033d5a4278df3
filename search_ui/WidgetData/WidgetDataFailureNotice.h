#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/NotificationToken.h"

namespace platform::ui {
class TableView;
}

namespace searchkit {

class SearchResultsErrorMessage;

// Says a failed service download as the background of a screen's list, with the Retry that
// downloads again, for as long as the failure stands; each download's end shows or takes away the
// words and, when the download brought the services, tells the screen, which reloads its list.
// Main queue.
class WidgetDataFailureNotice : public std::enable_shared_from_this<WidgetDataFailureNotice> {
 public:
  // `list` is the table the words stand behind; `downloaded` runs after each download that succeeds.
  static std::shared_ptr<WidgetDataFailureNotice> make(std::weak_ptr<platform::ui::TableView> list,
                                                       std::function<void()> downloaded);
  ~WidgetDataFailureNotice();

  // Shows the words while the failure stands, else takes them away.
  void update();
  const std::shared_ptr<SearchResultsErrorMessage>& shown() const { return shown_; }

 private:
  WidgetDataFailureNotice(std::weak_ptr<platform::ui::TableView> list, std::function<void()> downloaded);

  std::weak_ptr<platform::ui::TableView> list_;
  std::function<void()> downloaded_;
  std::shared_ptr<SearchResultsErrorMessage> shown_;
  platform::NotificationToken observation_;
};

}  // namespace searchkit
