/*
 * Adds the more button to the web callout when its row is a ticket. viewWillAppear() inspects the
 * loader's row on each appearance, and the button leads to the quick actions of the tapped result.
 */
#include "search_ui/Callouts/HelpaCalloutViewController.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/CalloutQuickActions.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"

namespace searchkit {

void HelpaCalloutViewController::viewWillAppear(bool animated) {
  WebBodyCalloutTable::viewWillAppear(animated);
  const auto row = calloutVCData
                       ? std::dynamic_pointer_cast<HelpaResultViewModel>(calloutVCData->resultViewModal)
                       : nullptr;
  // A missing loader or a row of another class gives null above, so the button needs both a Helpa
  // row and module id 1.
  if (row && row->getModuleID() == kTicketModule) {
    addRightNavigaitonButton(&HelpaCalloutViewController::moreButtonPressedHandler);
  }
}

void HelpaCalloutViewController::moreButtonPressedHandler(platform::ui::BarButtonItem& sender) {
  showCalloutQuickActions(searchclient::KSClientServiceNameConstants::Helpa, searchResultTableView,
                          resultCellIndexPath, sender, &serviceDeepLinkHandler);
}

}  // namespace searchkit
