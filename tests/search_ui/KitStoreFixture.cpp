/*
 * Sets up a local server, a started search kit and two counters that rise when the contacts and
 * widget downloads announce their end. Tokens, the widget reply and the observers come before
 * startKit, so whatever the start sets off finds its answers and is counted. Tests then seed
 * contacts, restart the kit or wait for a download, and read back the requests the server recorded
 * or the rows in the store file.
 */
#include "tests/search_ui/KitStoreFixture.h"

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/NotificationCenter.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/Sqlite3Tool.h"

namespace searchkittest {

KitStoreFixture::KitStoreFixture() {
  installHostPointingAtLocalSearch(device.path());
  // Accounts 1001 and 1002 both get a token, so a test can restart the kit as a second user.
  for (const std::int64_t kuid : {kUser, kUser + 1}) {
    // The token expires 365 days from the test clock's present. The LL matters: the product is
    // 31,536,000,000 milliseconds, too large for a 32-bit int.
    kelo.accountsService().tokens().addAccessToken(
        {std::to_string(kuid), tokenOf(kuid), clock->nowMilliseconds() + 365LL * 24 * 3'600'000, {}});
  }
  localkelo::Response reply;
  reply.body = localkelo::SearchSeedData::widgetData(2);
  kelo.searchService().setWidgetDataReply(reply);
  auto& center = platform::NotificationCenter::defaultCenter();
  // The callbacks capture this, which is why the destructor drops the tokens before the fixture
  // goes.
  observations_.push_back(center.addObserver("contactsdownloadcomplete", nullptr,
                                             [this](const platform::Notification&) { ++contactsEnds; }));
  observations_.push_back(center.addObserver("widgetdatadownloadcomplete", nullptr,
                                             [this](const platform::Notification&) { ++widgetEnds; }));
  startKit();
}

KitStoreFixture::~KitStoreFixture() {
  // Running work ends first, while the counters and observers still exist; the shared state is
  // reset after that.
  waitUntilIdle();
  observations_.clear();
  resetSearchProcessState();
  platform::Bundle::resetMain();
}

void KitStoreFixture::startKit(const std::string& kuid) {
  waitUntilIdle();
  // The reset follows the wait, so no work of the previous run is cut off. The services and the
  // config are set after it because initialize starts from them.
  resetSearchProcessState();
  searchkit::SearchKitConfig::setEnabledServices(localkelo::SearchSeedData::services());
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  config->setAuthAdapter(std::make_shared<TokenAdapter>(kuid, tokenOf(kuid)));
  searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
}

void KitStoreFixture::seedContacts(const std::vector<nlohmann::json>& personal,
                                   const std::vector<nlohmann::json>& organisation, std::int64_t kuid) {
  const auto texts = [](const std::vector<nlohmann::json>& contacts) {
    std::vector<std::string> dumped;
    for (const auto& contact : contacts) dumped.push_back(contact.dump());
    return dumped;
  };
  kelo.searchService().setAccountContacts(std::to_string(kuid), texts(personal), texts(organisation));
}

// Requests for other paths or actions are skipped. A personal request from 0 and then an
// organisation request from 100 give "p0", "o100". A contacts request without "start" makes at()
// throw, so it can't pass unnoticed.
std::vector<std::string> KitStoreFixture::contactOffsets() {
  std::vector<std::string> offsets;
  for (const auto& request : kelo.search().requests()) {
    if (request.path != localkelo::SearchService::kServiceDataPath) continue;
    const auto query = localkelo::SearchService::queryParameters(request);
    const auto action = query.find("action");
    if (action == query.end()) continue;
    if (action->second == "fetchPersonalContacts") offsets.push_back("p" + query.at("start"));
    if (action->second == "fetchOrgContacts") offsets.push_back("o" + query.at("start"));
  }
  return offsets;
}

std::size_t KitStoreFixture::widgetRequests() {
  std::size_t count = 0;
  for (const auto& request : kelo.search().requests()) {
    if (request.path == localkelo::SearchService::kWidgetDataPath) ++count;
  }
  return count;
}

// Reads the file on disk, so changes the kit has not saved yet don't show.
std::string KitStoreFixture::sqlite3(const std::string& sql) const {
  return runSqlite3(platform::DeviceDirectory::documents() / searchkit::CoreDataStack::kStoreFileName, sql,
                    device.path());
}

int KitStoreFixture::rowsInFile(const std::string& entity) const {
  // The entity is pasted into the SQL as it is, so it must be a plain table name. If the tool
  // prints no number, stoi throws.
  return std::stoi(sqlite3("SELECT count(*) FROM " + entity + ";"));
}

bool KitStoreFixture::waitForContactsEnd() {
  // Read on entry, so a download that ended before the call doesn't count and the wait needs
  // another one. The end notification alone is not enough: the sync flag must be down as well.
  const int before = contactsEnds;
  return pumpUntil(
      [&] { return contactsEnds > before && !searchkit::WidgetDataDownloader::IsContactSyncInProgress; },
      std::chrono::seconds(60));
}

nlohmann::json contact(std::int64_t kuid, const std::string& first, const std::string& last,
                       const std::string& status, const std::string& type) {
  return {{"contact_kuid", std::to_string(kuid)},
          {"first_name", first},
          {"last_name", last},
          {"nick_name", first.substr(0, 1)},
          {"email_id", first + "@kelo.test"},
          {"status", status},
          {"contact_type", type}};
}

}  // namespace searchkittest
