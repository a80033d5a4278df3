#pragma once

#include <cstdint>
#include <string>

#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"

namespace searchkit {

// The servers the framework's own loaders reach, host names without scheme or path. Start-up
// fills a new one from the property lists and publishes it whole.
class SearchKitURLConfig {
 public:
  std::string searchServerHost = searchclient::APIRequestParamConstants::SearchAPI::ApiHost;
  std::string rollaServerHost = searchclient::KSAPIClient::RollaPhotoAPI::ApiHost;
  std::string scriboServerHost = searchclient::KSAPIClient::ScriboResourceAPI::ApiHost;
  std::string triboServerHost = searchclient::KSAPIClient::TriboPhotoAPI::ApiHost;

  // The web apps whose links the maker's installed apps take over, over https.
  std::string staffaWebHost = "people.kelo.test";
  std::string chartrWebHost = "reports.kelo.test";
  std::string vaultoWebHost = "files.kelo.test";
  std::string ledgrWebHost = "books.kelo.test";
  std::string billrWebHost = "invoices.kelo.test";
  // The low-code service named inside the low-code app's own links.
  std::string buildrServiceHost = "apps.lowcode.kelo.test";
  // The store's web host in its "itms-apps" links.
  std::string appStoreHost = "apps.kelo.test";

  // The store item id of each of the maker's apps, for the offer to install a missing one.
  struct AppStoreIDs {
    std::int64_t jabbro = 1000000001;
    std::int64_t tribo = 1000000002;
    std::int64_t staffa = 1000000003;
    std::int64_t helpa = 1000000004;
    std::int64_t watchr = 1000000005;
    std::int64_t quillo = 1000000006;
    std::int64_t scribo = 1000000007;
    std::int64_t salix = 1000000008;
    std::int64_t buildr = 1000000009;
    std::int64_t chartr = 1000000010;
    std::int64_t blastr = 1000000011;
    std::int64_t vaulto = 1000000012;
    std::int64_t ledgr = 1000000013;
    std::int64_t billr = 1000000014;
  };
  AppStoreIDs appStoreIDs;
};

}  // namespace searchkit
