/*
 * Picks the iPad notice by service key and takes the product name from SearchKitUtil, so the
 * wording follows the display-name table.
 */
#include "search_ui/Constants/SearchKitConstants.h"

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/SearchKitUtil.h"

namespace searchkit {

std::string SearchKitConstants::iPadConstants::NoCalloutSupportMsg(const std::string& forService) {
  using Services = searchclient::KSClientServiceNameConstants;
  if (forService == Services::Buildr || forService == Services::Chartr || forService == Services::Documents ||
      forService == Services::Jabbro) {
    // The key is not the label: Jabbro, for instance, gets the name that
    // ServicesDisplayNames::Chat returns.
    const auto name = SearchKitUtil::getServiceDisplayName(forService);
    return "Quick preview for Kelo " + name + " search results is not supported. Tap on any search result to open it in Kelo " +
           name + " app.";
  }
  // Separate text because a tap here leads to a preview, not another app.
  if (forService == Services::HelpPages) {
    return "Quick preview for Kelo Help Pages search results is not supported. Tap on any search result to see the "
           "preview.";
  }
  return "";
}

}  // namespace searchkit
