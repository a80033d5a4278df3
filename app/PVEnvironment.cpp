/*
 * Keeps the accounts server address and client ID of each configuration, together with two image
 * settings, and decides whether a URL handed in points to a server the app accepts. The getters,
 * setters and reset share one mutex, and the getters return copies. The URL checks build on one
 * another: a page URL is tried against the web hosts, then as a data centre URL, which is cut to
 * its origin and matched against the configuration's family and its current base URL. Matching
 * compares parsed host and port, not text, so a trailing slash or a spelled-out default port makes
 * no difference.
 */
#include "app/PVEnvironment.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/foundation/URL.h"

namespace keyvant {
namespace {

// Live and LiveMDM share the production server, Local and LocalMDM the pre-production one;
// Local, LocalAf and LocalMDM share one client.
const std::map<PVConfiguration::Value, PVEnvironment::Entry>& builtInEntries() {
  // Stays constant once built: reset copies it into the instance, so a setter changes only that
  // copy and the defaults can be restored.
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

// The data centres of each family of accounts servers, as base URLs; the local servers answer as
// the production one.
const std::map<PVConfiguration::Value, std::vector<std::string>>& accountsServerFamilies() {
  static const std::vector<std::string> production = {
      "https://accounts.kelo.test", "https://accounts-eu.kelo.test", "https://accounts-in.kelo.test",
      "https://accounts-au.kelo.test"};
  static const std::vector<std::string> preProduction = {"https://accounts-pre.kelo.test",
                                                         "https://accounts-pre-eu.kelo.test"};
  // Every configuration that can reach accountsServer needs a row here, because the lookup there
  // uses at(), which throws for a missing key.
  static const std::map<PVConfiguration::Value, std::vector<std::string>> families = {
      {PVConfiguration::Live, production},
      {PVConfiguration::Local, preProduction},
      {PVConfiguration::LocalAf, {"https://accounts-af.kelo.test"}},
      {PVConfiguration::LiveMDM, production},
      {PVConfiguration::LocalMDM, preProduction},
      {PVConfiguration::LocalTestMachine, {"https://devmachine1.kelo.test:8443"}},
      {PVConfiguration::LocalTestMachine2, {"https://devmachine2.kelo.test:8443"}},
      {PVConfiguration::LocalTestMachine3, {"https://devmachine3.kelo.test:8443"}},
      {PVConfiguration::LocalTestMachine4, {"https://devmachine4.kelo.test:8443"}},
  };
  return families;
}

constexpr int kHTTPSPort = 443;

// The analytics base domain of each data centre, by the location single sign-on keeps.
const std::map<std::string, std::string>& analyticsBaseDomains() {
  static const std::map<std::string, std::string> domains = {
      {"us", "kelo.test"}, {"eu", "kelo-eu.test"}, {"cn", "kelo-cn.test"}, {"in", "kelo-in.test"}};
  return domains;
}

// Where an "https://host[:port]" text (a trailing "/" allowed) points; absent for anything more
// or less.
struct ServerAddress {
  std::string host;
  int port = kHTTPSPort;
  bool operator==(const ServerAddress&) const = default;
};

std::optional<ServerAddress> httpsServerAddress(const std::string& baseURL) {
  const auto url = platform::URL::make(baseURL);
  if (!url || url->scheme() != "https" || url->rawComponents().userInfo ||
      (!url->path().empty() && url->path() != "/") || url->query() || url->fragment() || !url->host()) {
    return std::nullopt;
  }
  return ServerAddress{*url->host(), url->port().value_or(kHTTPSPort)};
}

// "scheme://host[:port]" of an address without user information; absent for anything else.
std::optional<std::string> originOf(const std::string& url) {
  const auto parsed = platform::URL::make(url);
  const auto host = parsed ? parsed->host() : std::nullopt;
  if (!host || parsed->rawComponents().userInfo) return std::nullopt;
  std::string origin = parsed->scheme() + "://" + *host;
  if (const auto port = parsed->port()) origin += ":" + std::to_string(*port);
  return origin;
}

std::string withoutTrailingSlash(const std::string& baseURL) {
  // Takes off one slash at most; the callers pass text that already parsed with an empty path or a
  // single "/".
  return baseURL.ends_with('/') ? baseURL.substr(0, baseURL.size() - 1) : baseURL;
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
  // The copy is made while the lock is held, so a later setter cannot change what the caller got.
  // A configuration without an entry makes at() throw.
  return entries_.at(configuration.value()).accountsBaseURL;
}

std::string PVEnvironment::oauthClientID(PVConfiguration configuration) const {
  std::lock_guard lock(mutex_);
  return entries_.at(configuration.value()).oauthClientID;
}

std::optional<std::string> PVEnvironment::approvalServer(PVConfiguration configuration,
                                                         const std::optional<std::string>& accountBaseURL,
                                                         const std::string& baseURL) const {
  const auto address = httpsServerAddress(baseURL);
  // The test of address must come first: two texts that both fail to parse give two empty
  // optionals, which compare equal. An account's own server is accepted here even when it lies
  // outside the configuration's family.
  if (address && accountBaseURL && httpsServerAddress(*accountBaseURL) == address) {
    return withoutTrailingSlash(baseURL);
  }
  return accountsServer(configuration, baseURL);
}

platform::passgate::AccountsServers PVEnvironment::passgateAccountsServers(PVConfiguration configuration) const {
  // The callback captures the configuration by value and asks the shared instance, so it does not
  // depend on the lifetime of this object and sees base URLs set later on the shared one.
  return {configuration.accountsBaseURL(), [configuration](const std::string& baseURL) {
            return PVEnvironment::shared().accountsServer(configuration, baseURL);
          }};
}

std::optional<std::string> PVEnvironment::accountsServer(PVConfiguration configuration,
                                                         const std::string& baseURL) const {
  const auto address = httpsServerAddress(baseURL);
  if (!address) return std::nullopt;
  // A copy, since the current base URL is added to it and the shared family table must stay as it
  // is.
  auto trusted = accountsServerFamilies().at(configuration.value());
  // Lets a base URL set through setAccountsBaseURL count as well. The call takes the mutex itself,
  // so this method must not already hold it.
  trusted.push_back(accountsBaseURL(configuration));
  if (std::none_of(trusted.begin(), trusted.end(),
                   [&address](const std::string& server) { return httpsServerAddress(server) == address; })) {
    return std::nullopt;
  }
  return withoutTrailingSlash(baseURL);
}

std::optional<std::string> PVEnvironment::dataCentreURL(PVConfiguration configuration,
                                                        const std::string& url) const {
  const auto origin = originOf(url);
  // Only the origin is checked; the URL then goes back whole, with its path and query.
  if (!origin || !accountsServer(configuration, *origin)) return std::nullopt;
  return url;
}

std::optional<std::string> PVEnvironment::dataCentrePageURL(PVConfiguration configuration,
                                                            const std::string& url) const {
  const auto origin = originOf(url);
  const auto address = origin ? httpsServerAddress(*origin) : std::nullopt;
  if (!address) return std::nullopt;
  const auto& domains = analyticsBaseDomains();
  const bool webHost = std::any_of(domains.begin(), domains.end(), [&address](const auto& domain) {
    return *address == ServerAddress{"www." + domain.second, kHTTPSPort};
  });
  return webHost ? std::optional(url) : dataCentreURL(configuration, url);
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
  // The text is stored unchecked. One that is not a plain https server address simply matches
  // nothing in accountsServer.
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
  // One lock covers all three assignments, so no getter reads a value while it is being replaced.
  std::lock_guard lock(mutex_);
  entries_ = builtInEntries();
  launcherImagesHost_ = kLauncherImagesHost;
  profilePhotoBaseURL_ = kProfilePhotoBaseURL;
}

std::optional<std::string> PVEnvironment::analyticsBaseDomain(const std::string& location) const {
  // The match is exact: "eu" finds its domain, while "EU" or an empty location gives none. The
  // table never changes after it is built, so no lock is needed.
  const auto found = analyticsBaseDomains().find(location);
  if (found == analyticsBaseDomains().end()) return std::nullopt;
  return found->second;
}

}  // namespace keyvant
