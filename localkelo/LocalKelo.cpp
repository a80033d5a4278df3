/*
 * Sets up three local HTTPS servers under one certificate authority and attaches to each the
 * service made for it. Impl owns them all, and the accessors hand out references or pointers into
 * it, valid only while the LocalKelo lives. A further server, under an authority of its own, is
 * made when first asked for. Recorded requests and answers also get their header and query lookups
 * here.
 */
#include "localkelo/LocalKelo.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "localkelo/CertificateAuthority.h"
#include "localkelo/HttpsServer.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/PercentEncoding.h"

namespace localkelo {
namespace {

// Texts of different lengths are unequal, since both ends are given. The casts matter because
// std::tolower() is undefined for most negative values, which a plain char can hold.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::string> firstHeader(const std::vector<std::pair<std::string, std::string>>& headers,
                                       std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  return firstHeader(headers, name);
}

std::optional<std::string> RecordedAnswer::header(std::string_view name) const {
  return firstHeader(headers, name);
}

std::size_t RecordedRequest::headerCount(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(headers.begin(), headers.end(), [&](const auto& entry) {
    return equalsIgnoringCase(entry.first, name);
  }));
}

// Takes one item at a time off the front: for "b" in "a=1&b=x%20y", "a=1" is passed over and "x y"
// returned. Only the first "=" splits an item, so "c=d=e" gives "d=e" for "c".
std::optional<std::string> RecordedRequest::queryItem(std::string_view name) const {
  std::string_view rest = query;
  while (!rest.empty()) {
    const auto end = rest.find('&');
    const std::string_view item = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const auto equals = item.find('=');
    if (platform::PercentEncoding::decodeBytes(item.substr(0, equals)) != name) continue;
    return equals == std::string_view::npos ? std::string()
                                            : platform::PercentEncoding::decodeBytes(item.substr(equals + 1));
  }
  return std::nullopt;
}

// Members are built in the order declared, which must stay: the authority signs the identity, the
// servers are given it, each service is given its server, and the search service also takes the
// accounts service's tokens.
struct LocalKelo::Impl {
  CertificateAuthority authority;
  // One certificate for every server: the servers differ only in the host name clients use.
  TlsIdentity identity = authority.issueServerIdentity(
      {kAccountsHost, kSearchHost, kAnalyticsHost, "*.kelo.test", "localhost"}, {"127.0.0.1"});
  HttpsServer accounts{kAccountsHost, identity};
  HttpsServer search{kSearchHost, identity};
  HttpsServer analytics{kAnalyticsHost, identity};
  AccountsService accountsService{accounts};
  SearchService searchService{search, accountsService.tokens()};
  AnalyticsService analyticsService{analytics};
  std::once_flag untrustedMade;
  std::unique_ptr<CertificateAuthority> untrustedAuthority;
  std::unique_ptr<HttpsServer> untrusted;
};

LocalKelo::LocalKelo() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as unique_ptr needs in order to delete it.
LocalKelo::~LocalKelo() = default;

Server& LocalKelo::accounts() { return impl_->accounts; }

Server& LocalKelo::search() { return impl_->search; }

Server& LocalKelo::analytics() { return impl_->analytics; }

std::vector<Server*> LocalKelo::servers() { return {&impl_->accounts, &impl_->search, &impl_->analytics}; }

// Nine entries for three servers: one for accounts, two for analytics and six for search.
std::vector<std::pair<std::string, Server*>> LocalKelo::hostRoutes() {
  std::vector<std::pair<std::string, Server*>> routes;
  for (auto* server : servers()) routes.emplace_back(server->hostName(), server);
  routes.emplace_back(kStoreLookupHost, &impl_->analytics);
  routes.emplace_back(kCalloutImageHost, &impl_->search);
  routes.emplace_back(kHelpSiteHost, &impl_->search);
  routes.emplace_back(kCampaignPreviewHost, &impl_->search);
  routes.emplace_back(kContactsHost, &impl_->search);
  routes.emplace_back(kSocialHost, &impl_->search);
  return routes;
}

Server& LocalKelo::untrusted() {
  // Concurrent first callers wait for one construction; if it throws, the flag stays unset and the
  // next call tries again.
  std::call_once(impl_->untrustedMade, [this] {
    impl_->untrustedAuthority = std::make_unique<CertificateAuthority>();
    impl_->untrusted = std::make_unique<HttpsServer>(
        kUntrustedHost, impl_->untrustedAuthority->issueServerIdentity({kUntrustedHost}, {"127.0.0.1"}));
  });
  return *impl_->untrusted;
}

AccountsService& LocalKelo::accountsService() { return impl_->accountsService; }

SearchService& LocalKelo::searchService() { return impl_->searchService; }

AnalyticsService& LocalKelo::analyticsService() { return impl_->analyticsService; }

const std::string& LocalKelo::certificateAuthorityPEM() const { return impl_->authority.certificatePEM(); }

}  // namespace localkelo
