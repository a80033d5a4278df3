#include "deviceshell/ShellServers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "localkelo/KeptServerState.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/ReplyHolds.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/SampleAccounts.h"
#include "localkelo/accounts/SessionStore.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/FeedbackService.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/crypto/Hex.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONText.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Application.h"

namespace deviceshell {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Asha's tablet, which signs in to her account right after her first phone.
constexpr const char* kAshaTabletToken = "demo-asha-tablet";
constexpr const char* kAshaTabletKey =
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQCwU2LeRo1QpsTmhKJVXyIB2VOeeCN0wsRZhKJJNyz2wshiqKH1+0nM++0HhiSTZRfTSyw1vSI8"
    "ts2eszfE4VWmc/0R1wJ25rW/LEqhNFcDigzuLDVL0ySfg+m2ONvw94/ZrcXUJaeLZnc25xU4OdXsyaW1p3K34+myqcMRyEf5fwIDAQAB";

// Asha's own app session on the phone she signs in on, and her tablet once that phone is her
// primary device.
void onAshasPhone(localkelo::AccountsService& accounts, const localkelo::RegisteredDevice& phone) {
  if (phone.kuid != "1001") return;
  // Older than her sessions elsewhere, so that it comes last, after one without a place.
  const nlohmann::json details = {{"created_time", 1700000000000},
                                  {"location", "Bengaluru"},
                                  {"ip_info", {{"LATITUDE", "12.97"}, {"LONGITUDE", "77.59"}}},
                                  {"device_info", {{"device_name", phone.description.deviceName}}}};
  accounts.addSession({"1001", localkelo::ActiveSession::Kind::mobileApp, "demo-app-" + phone.deviceToken,
                       "demo-keyvant", "kelo keyvant", phone.deviceToken, platform::JSONText::of(details)});
  if (accounts.devices().find(kAshaTabletToken)) return;
  localkelo::DeviceSeed tablet{"1001", kAshaTabletToken, std::string("push-") + kAshaTabletToken, kAshaTabletKey};
  tablet.description.deviceName = "Asha's Tablet";
  tablet.description.deviceInfo = "Tablet1,1";
  accounts.registerDevice(tablet);
}

// The highest number of a report the phone's analytics SDK still keeps files of: the folders of
// its stored feedback, one an app, hold one folder a report, named by the server's number.
std::optional<std::int64_t> highestReportKeptOnPhone() {
  const auto feedback = platform::DeviceDirectory::library() / "Caches" / "KAnalytics" / "Feedback";
  std::optional<std::int64_t> highest;
  std::error_code error;
  for (auto app = std::filesystem::directory_iterator(feedback, error);
       !error && app != std::filesystem::directory_iterator(); app.increment(error)) {
    std::error_code inner;
    for (auto report = std::filesystem::directory_iterator(app->path(), inner);
         !inner && report != std::filesystem::directory_iterator(); report.increment(inner)) {
      const auto name = report->path().filename().string();
      std::int64_t number = 0;
      const auto [end, problem] = std::from_chars(name.data(), name.data() + name.size(), number);
      if (problem == std::errc() && end == name.data() + name.size())
        highest = std::max(highest.value_or(number), number);
    }
  }
  return highest;
}

}  // namespace

std::unique_ptr<ShellServers> ShellServers::connect(const ShellOptions& options,
                                                    const std::filesystem::path& deviceDirectory,
                                                    std::string& error) {
  // The phone here reaches the servers it is given and nothing else, not even a name look-up.
  platform::net::NetworkRouting::shared().reachRoutedHostsOnly();
  if (!options.serverRoutes) return startEmbedded(deviceDirectory, error);
  std::unique_ptr<ShellServers> servers(new ShellServers(nullptr, nullptr));
  for (const auto& each : *options.serverRoutes) {
    if (!route(each, error)) return nullptr;
  }
  if (options.certificateAuthority && !trust(*options.certificateAuthority, error)) return nullptr;
  return servers;
}

std::unique_ptr<ShellServers> ShellServers::startEmbedded(const std::filesystem::path& deviceDirectory,
                                                          std::string& error) {
  std::unique_ptr<localkelo::LocalKelo> kelo;
  try {
    kelo = std::make_unique<localkelo::LocalKelo>();
  } catch (const std::exception& problem) {
    error = std::string("the local Kelo servers did not start: ") + problem.what();
    return nullptr;
  }
  auto state = std::make_unique<localkelo::KeptServerState>(*kelo, deviceDirectory / kStateFolder);
  // A server state kept from a version that numbered reports afresh at each start names none of
  // the reports the phone still sends files for: a new report must not take one of their numbers.
  if (const auto kept = highestReportKeptOnPhone()) kelo->analyticsService().feedback().numberAfter(*kept);
  prepareForSignIn(kelo->accountsService());
  prepareAnalytics(kelo->analyticsService());
  // Most runs never search: the samples are made when the search server is first reached.
  kelo->searchService().seedBeforeNextRequest(localkelo::SampleSearchData::seed);
  std::unique_ptr<ShellServers> servers(new ShellServers(std::move(kelo), std::move(state)));
  for (const auto& [host, server] : servers->embedded_->hostRoutes()) {
    if (!route({host, kLoopback, server->port()}, error)) return nullptr;
  }
  if (!platform::net::NetworkRouting::shared().trustCertificateAuthority(
          servers->embedded_->certificateAuthorityPEM())) {
    error = "the local Kelo servers' certificate authority cannot be trusted";
    return nullptr;
  }
  return servers;
}

localkelo::SearchScript* ShellServers::searchScript() const {
  return embedded_ ? &embedded_->searchService().searchScript() : nullptr;
}

localkelo::SearchScript* ShellServers::calloutScript() const {
  return embedded_ ? &embedded_->searchService().calloutScript() : nullptr;
}

localkelo::SearchScript* ShellServers::widgetDataScript() const {
  return embedded_ ? &embedded_->searchService().widgetDataScript() : nullptr;
}

localkelo::SearchScript* ShellServers::serviceDataScript() const {
  return embedded_ ? &embedded_->searchService().serviceDataScript() : nullptr;
}

localkelo::SearchScript* ShellServers::fileScript() const {
  return embedded_ ? &embedded_->searchService().fileScript() : nullptr;
}

localkelo::AnalyticsService* ShellServers::analyticsService() const {
  return embedded_ ? &embedded_->analyticsService() : nullptr;
}

localkelo::ReplyHolds* ShellServers::accountsHolds() const {
  return embedded_ ? &embedded_->accounts().replyHolds() : nullptr;
}

std::vector<std::string> ShellServers::unreadableStates() const {
  return state_ ? state_->unreadable() : std::vector<std::string>();
}

void ShellServers::prepareAnalytics(localkelo::AnalyticsService& analytics) {
  const nlohmann::json offer = {
      {"issupported", true},
      {"hasupdate", true},
      {"updateid", 301},
      {"currentversion", kOfferedVersion},
      {"updatedetails",
       {{"option", 1}, {"popuptype", 0}, {"reminder", 1}, {"toforce", 0}, {"storeurl", kOfferedStoreAddress},
        {"version", std::string("Version ") + kOfferedVersion}}},
      {"popupinfo",
       {{"title", "Keyvant 3.0 is here"},
        {"description", "Approve sign-ins faster."},
        {"updatenow", "Update"},
        {"remindmelater", "Remind me later"},
        {"ignore", "Skip"}}}};
  analytics.setUpdateInformation(nlohmann::json{{"status", 2000}, {"result", offer.dump()}}.dump());
  analytics.setRuleBook(R"({"status": 2000, "iscriteriaavailable": true, "data": {"impressions": 3,
      "SecondPromptDays": 30, "ThirdPromptDays": 60, "criteria": [{"criteriaid": 1, "criterianame": "regular",
      "eventconf": [], "screenconf": [], "session": {"hitcount": 3, "sessionduration": {"min": 60, "max": 3600}}}]}})");
}

void ShellServers::prepareForSignIn(localkelo::AccountsService& accounts) {
  localkelo::SampleAccounts::seed(accounts);
  // The phone the codes are texted to is this one: texted-code reads them.
  accounts.serveTexts();
  // The launcher's list. The app keeps only entries whose name (and description, when it is a
  // text) carries its filter's marker; so the names carry it, and the apps have no description.
  // The accounts server serves the pictures of the apps it lists.
  accounts.deviceState().setLauncherApps(
      {{"kelomail???", "Kelo Mail", "", "1", kInstalledSampleScheme, "Mail", "Kelo Mail"},
       {"kelonotes???", "Kelo Notes", "", "1", "kelonotes", "Notes", "Kelo Notes"},
       {"kelodesk???", "Kelo Desk", "", "1", "kelodesk", "Desk", "Kelo Desk"}});
  accounts.signIns().setSilentPush(true);
  accounts.signIns().setPushDelivery([](const std::string& pushToken, const std::string& payload) {
    platform::DispatchQueue::main()->async([pushToken, payload] {
      // The push service hands each push to the device its token addresses: this phone takes only
      // its own, those of the account's other devices go elsewhere.
      auto& application = platform::ui::Application::shared();
      const auto& token = application.remoteNotificationDeviceToken();
      if (!token || platform::crypto::Hex::encode(*token) != pushToken) return;
      application.handleRemoteNotification(platform::BoundedJSON::parse(payload), {});
    });
  });
  accounts.deviceState().setRegistrationListener(
      [&accounts](const localkelo::RegisteredDevice& phone) { onAshasPhone(accounts, phone); });
  // Asha's sessions elsewhere, two of them with a place on the map.
  using Kind = localkelo::ActiveSession::Kind;
  if (accounts.sessions().sessionsOf("1001").empty()) {
    accounts.addSession({"1001", Kind::web, "demo-web-chennai", "", "", "",
                         R"({"created_time":1700000300000,"location":"Chennai","ip_info":{"LATITUDE":"13.08",)"
                         R"("LONGITUDE":"80.27"},"device_info":{"device_name":"Desk","os_name":"macOS"},)"
                         R"("browser_info":{"browser_name":"firefox"}})"});
    accounts.addSession({"1001", Kind::web, "demo-web-mumbai", "", "", "",
                         R"({"created_time":1700000200000,"location":"Mumbai","ip_info":{"LATITUDE":"19.07",)"
                         R"("LONGITUDE":"72.87"},"device_info":{"device_name":"Laptop","os_name":"windows"},)"
                         R"("browser_info":{"browser_name":"chrome"}})"});
    accounts.addSession({"1001", Kind::connectedApp, "demo-app-acme", "", "", "",
                         R"({"created_time":1700000100000,"client_name":"acme tools"})"});
  }
}

ShellServers::ShellServers(std::unique_ptr<localkelo::LocalKelo> embedded,
                           std::unique_ptr<localkelo::KeptServerState> state)
    : embedded_(std::move(embedded)), state_(std::move(state)) {}

ShellServers::~ShellServers() { platform::net::NetworkRouting::shared().reset(); }

bool ShellServers::route(const ShellOptions::HostRoute& route, std::string& error) {
  if (platform::net::NetworkRouting::shared().mapHost(route.host, route.address, route.port)) return true;
  error = "cannot route " + route.host + " to " + route.address + ":" + std::to_string(route.port);
  return false;
}

bool ShellServers::trust(const std::filesystem::path& authority, std::string& error) {
  const auto pem = platform::AtomicFile::read(authority, platform::AtomicFile::kIdentifierBytes);
  if (pem && platform::net::NetworkRouting::shared().trustCertificateAuthority(*pem)) return true;
  error = pem ? "no certificate authority can be read from " + authority.string()
              : "cannot read the certificate authority " + authority.string();
  return false;
}

}  // namespace deviceshell
