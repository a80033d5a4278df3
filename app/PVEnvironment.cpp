#include "app/PVEnvironment.h"

#include <optional>
#include <set>

#include "platform/foundation/URL.h"

namespace keyvant {
namespace {

// Live and LiveMDM share the production server, Local and LocalMDM the pre-production one;
// Local, LocalAf and LocalMDM share one client.
const std::map<PVConfiguration::Value, PVEnvironment::Entry>& builtInEntries() {
  static const std::map<PVConfiguration::Value, PVEnvironment::Entry> entries = {
      {PVConfiguration::Live, {"https://accounts.kelo.test", "1002.UJZDE8GXD6NCF10EPF91DHODZDOC9I"}},
      {PVConfiguration::Local, {"https://accounts-pre.kelo.test", "1002.S0J8HT9LGMXG9EDN581U33XTPLPFT7"}},
      {PVConfiguration::LocalAf, {"https://accounts-af.kelo.test", "1002.S0J8HT9LGMXG9EDN581U33XTPLPFT7"}},
      {PVConfiguration::LiveMDM, {"https://accounts.kelo.test", "1002.5V2SEH60KVJ50CE9UVW53EFR4EDT2S"}},
      {PVConfiguration::LocalMDM, {"https://accounts-pre.kelo.test", "1002.S0J8HT9LGMXG9EDN581U33XTPLPFT7"}},
      {PVConfiguration::LocalTestMachine,
       {"https://devmachine1.kelo.test:8443", "1000.YWB3WKH5DNSIPZZ5FK2Z9RI19R0WYO"}},
      {PVConfiguration::LocalTestMachine2,
       {"https://devmachine2.kelo.test:8443", "1002.JFLJOOA5LQSAJ08XUI6D39ZZZZG4ZD"}},
      {PVConfiguration::LocalTestMachine3,
       {"https://devmachine3.kelo.test:8443", "1002.MEN2KHVDGAJ8GXBENYJQWX4HH5344T"}},
      {PVConfiguration::LocalTestMachine4,
       {"https://devmachine4.kelo.test:8443", "1002.FJGVQ4K7BN7XJ8B7TFQ7XKWO886VOM"}},
  };
  return entries;
}

// The data centres of each family of accounts servers; the local servers answer as the
// production one.
const std::map<PVConfiguration::Value, std::set<std::string>>& accountsServerFamilies() {
  static const std::set<std::string> production = {"accounts.kelo.test", "accounts-eu.kelo.test",
                                                   "accounts-in.kelo.test", "accounts-au.kelo.test"};
  static const std::set<std::string> preProduction = {"accounts-pre.kelo.test", "accounts-pre-eu.kelo.test"};
  static const std::map<PVConfiguration::Value, std::set<std::string>> families = {
      {PVConfiguration::Live, production},
      {PVConfiguration::Local, preProduction},
      {PVConfiguration::LocalAf, {"accounts-af.kelo.test"}},
      {PVConfiguration::LiveMDM, production},
      {PVConfiguration::LocalMDM, preProduction},
      {PVConfiguration::LocalTestMachine, {"devmachine1.kelo.test"}},
      {PVConfiguration::LocalTestMachine2, {"devmachine2.kelo.test"}},
      {PVConfiguration::LocalTestMachine3, {"devmachine3.kelo.test"}},
      {PVConfiguration::LocalTestMachine4, {"devmachine4.kelo.test"}},
  };
  return families;
}

// The host of an "https://host[:port]" text; absent for anything more or less.
std::optional<std::string> bareHTTPSHost(const std::string& baseURL) {
  const auto url = platform::URL::make(baseURL);
  if (!url || url->scheme() != "https" || url->rawComponents().userInfo || !url->path().empty() ||
      url->query() || url->fragment()) {
    return std::nullopt;
  }
  return url->host();
}

constexpr const char* kLauncherImagesHost = "accounts.kelo.test";
constexpr const char* kProfilePhotoBaseURL = "https://accounts.kelo.test/";

}  // namespace

PVEnvironment& PVEnvironment::shared() {
  static PVEnvironment environment;
  return environment;
}

PVEnvironment::PVEnvironment() { reset(); }

std::string PVEnvironment::accountsBaseURL(PVConfiguration configuration) const {
  std::lock_guard lock(mutex_);
  return entries_.at(configuration.value()).accountsBaseURL;
}

std::string PVEnvironment::oauthClientID(PVConfiguration configuration) const {
  std::lock_guard lock(mutex_);
  return entries_.at(configuration.value()).oauthClientID;
}

bool PVEnvironment::isAccountsServer(PVConfiguration configuration, const std::string& baseURL) const {
  const auto host = bareHTTPSHost(baseURL);
  if (!host) return false;
  if (accountsServerFamilies().at(configuration.value()).contains(*host)) return true;
  return host == bareHTTPSHost(accountsBaseURL(configuration));
}

std::string PVEnvironment::launcherImagesHost() const {
  std::lock_guard lock(mutex_);
  return launcherImagesHost_;
}

std::string PVEnvironment::profilePhotoBaseURL() const {
  std::lock_guard lock(mutex_);
  return profilePhotoBaseURL_;
}

void PVEnvironment::setAccountsBaseURL(PVConfiguration configuration, std::string baseURL) {
  std::lock_guard lock(mutex_);
  entries_.at(configuration.value()).accountsBaseURL = std::move(baseURL);
}

void PVEnvironment::setLauncherImagesHost(std::string host) {
  std::lock_guard lock(mutex_);
  launcherImagesHost_ = std::move(host);
}

void PVEnvironment::setProfilePhotoBaseURL(std::string baseURL) {
  std::lock_guard lock(mutex_);
  profilePhotoBaseURL_ = std::move(baseURL);
}

void PVEnvironment::reset() {
  std::lock_guard lock(mutex_);
  entries_ = builtInEntries();
  launcherImagesHost_ = kLauncherImagesHost;
  profilePhotoBaseURL_ = kProfilePhotoBaseURL;
}

}  // namespace keyvant
