/*
 * Gathers the parsed pieces of a reply in independent optional fields, so a reader has to test a
 * field before using it. WidgetDataReplyParser builds the object from the services and the
 * account, then assigns the holders as it finds their blocks. An absent holder means that its
 * block was missing or had the wrong shape, while a present one may still hold an empty list.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/APIResponse.h"
#include "search_client/Model/WidgetData/BillrWidgetData.h"
#include "search_client/Model/WidgetData/BlastrWidgetData.h"
#include "search_client/Model/WidgetData/ChartrWidgetData.h"
#include "search_client/Model/WidgetData/HelpaWidgetData.h"
#include "search_client/Model/WidgetData/LedgrWidgetData.h"
#include "search_client/Model/WidgetData/LorraWidgetData.h"
#include "search_client/Model/WidgetData/QuilloWidgetData.h"
#include "search_client/Model/WidgetData/RereverovWidgetData.h"
#include "search_client/Model/WidgetData/SalixWidgetData.h"
#include "search_client/Model/WidgetData/ServiceDataResponse.h"
#include "search_client/Model/WidgetData/StaffaWidgetData.h"
#include "search_client/Model/WidgetData/TriboWidgetData.h"
#include "search_client/Model/WidgetData/UserAccount.h"
#include "search_client/Model/WidgetData/VaultoWidgetData.h"
#include "search_client/Model/WidgetData/WebSiteWidgetData.h"

namespace searchclient {

// A parsed widget-data reply (services, user and one holder per service) or service-data reply
// (only serviceDataResponse).
class WidgetDataResponse : public APIResponse {
 public:
  WidgetDataResponse() = default;
  // Both arguments are moved into place, and the service holders stay absent until they are
  // assigned.
  WidgetDataResponse(std::vector<std::string> services, UserAccount account)
      : accessibleServices(std::move(services)), userAccount(std::move(account)) {}

  // From the parser, an empty list means that the reply named no supported service; a
  // default-constructed response has no list at all.
  std::optional<std::vector<std::string>> accessibleServices;
  std::optional<UserAccount> userAccount;
  std::optional<QuilloWidgetData> quilloWidgetData;
  std::optional<HelpaWidgetData> helpaWidgetData;
  std::optional<TriboWidgetData> triboWidgetData;
  std::optional<LorraWidgetData> lorraWidgetData;
  std::optional<WebSiteWidgetData> webSiteWidgetData;
  std::optional<StaffaWidgetData> staffaWidgetData;
  std::optional<SalixWidgetData> salixWidgetData;
  std::optional<ChartrWidgetData> chartrWidgetData;
  std::optional<RereverovWidgetData> rereverovWidgetData;
  std::optional<BlastrWidgetData> blastrWidgetData;
  std::optional<LedgrWidgetData> ledgrWidgetData;
  std::optional<BillrWidgetData> billrWidgetData;
  std::optional<VaultoWidgetData> vaultoWidgetData;
  // WidgetDataReplyParser does not fill this in: its serviceDataFrom() returns the
  // ServiceDataResponse by itself.
  std::optional<ServiceDataResponse> serviceDataResponse;
};

}  // namespace searchclient
