#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/StoreProductViewController.h"
#include "search_ui/SearchResultsTabLayout/TabBarViewController.h"

namespace searchkit {

// The results screen the facade pushes: one results table per service of the user's ordered list,
// searching its current tab when first shown after a new query. It dismisses the mail composer
// and the store's product sheet that quick actions present over it. Main thread only.
class SearchResultsViewController : public TabBarViewController,
                                    public platform::ui::MailComposeViewControllerDelegate,
                                    public platform::ui::StoreProductViewControllerDelegate {
 public:
  static std::shared_ptr<SearchResultsViewController> vcInstanceFromStoryboard() {
    return std::make_shared<SearchResultsViewController>();
  }

  // New tables, one per entry of the user's ordered service list, in its order; none without one.
  std::vector<std::shared_ptr<platform::ui::ViewController>> viewControllersFor(
      ChildViewController& pager) override;

  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController& controller,
                                      platform::ui::MailComposeResult result,
                                      const std::optional<platform::Error>& error) override;
  void productViewControllerDidFinish(platform::ui::StoreProductViewController& controller) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

 private:
  void startFirstSearch();
  // Whether the tabs are those of the user's stored order; read without starting a download.
  bool tabsFollowStoredOrder() const;
  // The end of a widget-data download: tabs rebuilt and searched when the order changed, else the
  // reason nothing is searched shown or taken away.
  void followServiceOrder();

  platform::NotificationToken downloadObservation_;
};

}  // namespace searchkit
