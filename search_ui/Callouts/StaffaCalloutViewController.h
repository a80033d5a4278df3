#pragma once

#include <memory>

#include "platform/ui/BarButtonItem.h"
#include "search_ui/Callouts/UserDetailsCalloutViewController.h"

namespace searchkit {

// The card of an employee: the person card, the "In"/"Out" badge the search server's availability
// answer fills, the service's quick actions behind the more button, and the photo full screen on
// a tap. Main thread; the availability answer may come on another thread.
class StaffaCalloutViewController : public UserDetailsCalloutViewController {
 public:
  static constexpr int kAvailableColor = 0x44BC37;
  static constexpr int kUnavailableColor = 0xF9553A;
  // Room around the badge's text.
  static constexpr double kBadgePadding = 18;
  static constexpr double kBadgeFadeSeconds = 0.3;

  // The person card's scene taken over; none without it.
  static std::shared_ptr<StaffaCalloutViewController> vcInstanceFromStoryboard() {
    return cardFromStoryboard<StaffaCalloutViewController>();
  }

  // A loaded photo, copied, full screen in a navigation of its own; nothing without one.
  virtual void showPeopleImageView();
  // Asks whether the person is in; a "kuid" that is no decimal number asks nothing.
  virtual void fetchStaffaInOutStatus();
  // The row's quick actions, reversed, without opening this card again; nothing without the row.
  virtual void moreButtonPressedHandler(platform::ui::BarButtonItem& sender);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

 private:
  void showInOutStatus(bool available);
};

}  // namespace searchkit
