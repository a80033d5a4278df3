/*
 * Finds a service's icon in two steps: a fixed table turns the service key into an asset name, and
 * the framework's bundle then supplies the image of that name. An unknown key ends as an empty
 * result with no substitute icon, so callers must be ready for none.
 */
#include "search_ui/SearchResults/ServiceIconUtils.h"

#include <utility>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;

// Checked in this order; the first key that matches gives the asset.
constexpr std::pair<const char*, const char*> kServiceIcons[] = {
    {Services::All, "searchsdk-service-all-colored"},
    {Services::Jabbro, "searchsdk-service-jabbro-colored"},
    {Services::Rolla, "searchsdk-service-rolla-colored"},
    {Services::Staffa, "searchsdk-service-staffa-colored"},
    {Services::Tribo, "searchsdk-service-tribo-colored"},
    {Services::Quillo, "searchsdk-service-quillo-colored"},
    {Services::Documents, "searchsdk-service-scribo-colored"},
    {Services::Salix, "searchsdk-service-salix-colored"},
    {Services::Helpa, "searchsdk-service-helpa-colored"},
    {Services::Lorra, "searchsdk-service-lorra-colored"},
    {Services::Chartr, "searchsdk-service-chartr-colored"},
    {Services::HelpPages, "searchsdk-service-help-pages-colored"},
    {Services::Buildr, "searchsdk-service-buildr-colored"},
    {Services::Rereverov, "searchsdk-service-krostr-colored"},
    {Services::Blastr, "searchsdk-service-blastr-colored"},
    {Services::Ledgr, "searchsdk-service-ledgr-colored"},
    {Services::Billr, "searchsdk-service-billr-colored"},
    {Services::Vaulto, "searchsdk-service-vaulto"},
};

}  // namespace

std::optional<std::string> ServiceIconUtils::assetName(const std::string& serviceName) {
  for (const auto& [key, asset] : kServiceIcons) {
    // Compares characters, not addresses, because serviceName is a std::string. The match is
    // exact: a key differing in case does not match.
    if (serviceName == key) return asset;
  }
  return std::nullopt;
}

// Resolves the name first, so a key outside the table returns null without a bundle lookup. A new
// icon therefore needs its row in kServiceIcons as well as its asset.
std::shared_ptr<const platform::ui::Image> ServiceIconUtils::getServiceIcon(const std::string& serviceName) {
  const auto asset = assetName(serviceName);
  return asset ? platform::ui::Image::named(*asset, KeloSearchKit::frameworkBundle()) : nullptr;
}

}  // namespace searchkit
