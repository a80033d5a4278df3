/*
 * Turns a service key into its display name through a fixed table of getters, falling back to the
 * key itself.
 */
#include "search_ui/Constants/SearchKitUtil.h"

#include <functional>
#include <utility>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"

namespace searchkit {

std::string SearchKitUtil::getServiceDisplayName(const std::string& serviceName) {
  using Services = searchclient::KSClientServiceNameConstants;
  using Names = I18NUtil::ServicesDisplayNames;
  // Holds function pointers, not strings: the table is built once, on the first call, but the name
  // is fetched anew at every lookup.
  static const std::pair<const char*, std::string (*)()> kDisplayNames[] = {
      {Services::All, &Names::All},           {Services::Quillo, &Names::Quillo},
      {Services::Jabbro, &Names::Chat},       {Services::Rolla, &Names::Rolla},
      {Services::Staffa, &Names::Staffa},     {Services::Tribo, &Names::Tribo},
      {Services::Documents, &Names::Scribo},  {Services::Salix, &Names::Salix},
      {Services::Helpa, &Names::Helpa},       {Services::Lorra, &Names::Lorra},
      {Services::Chartr, &Names::Chartr},     {Services::HelpPages, &Names::HelpPages},
      {Services::Buildr, &Names::Buildr},     {Services::Rereverov, &Names::Rereverov},
      {Services::Blastr, &Names::Blastr},     {Services::Ledgr, &Names::Ledgr},
      {Services::Billr, &Names::Billr},       {Services::Vaulto, &Names::Vaulto},
  };
  // Compares contents, case included, and the first match wins, so a duplicate key added further
  // down would have no effect.
  for (const auto& [key, displayName] : kDisplayNames) {
    if (serviceName == key) return displayName();
  }
  // An unlisted key comes back unchanged, so callers get no sign that the lookup missed.
  return serviceName;
}

}  // namespace searchkit
