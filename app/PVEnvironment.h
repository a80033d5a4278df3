#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "app/PVConfiguration.h"
#include "platform/passgate/PassgateSession.h"

namespace keyvant {

// The environment values behind the build configurations: accounts-server hosts, OAuth client
// identifiers and the fixed hosts of the launcher images and the profile photos. All hosts lie
// under "kelo.test"; tests point them at the local servers and reset afterwards.
class PVEnvironment {
 public:
  struct Entry {
    std::string accountsBaseURL;
    std::string oauthClientID;
  };

  static PVEnvironment& shared();

  // "https://" and the host (and port on the developer machines), no trailing slash.
  std::string accountsBaseURL(PVConfiguration configuration) const;
  // "1002." (or "1000." for the first developer machine) and 30 letters and digits.
  std::string oauthClientID(PVConfiguration configuration) const;
  // `baseURL` without a trailing "/" when it names an accounts server the configuration may be
  // sent to: "https://" and the host and port of a server of the configuration's family (its data
  // centres, and the server it is set to), nothing else. Absent for any other text.
  std::optional<std::string> accountsServer(PVConfiguration configuration, const std::string& baseURL) const;
  // `url` when it points at an accounts server the configuration may be sent to (as
  // accountsServer() decides, by its "https://" host and port); absent otherwise. A data centre's
  // rewrite of an address is followed only this far (DataCentreAddress).
  std::optional<std::string> dataCentreURL(PVConfiguration configuration, const std::string& url) const;
  // `url` when it points at the maker's web host ("https://www." and the base domain of one of its
  // data centres) or where dataCentreURL() lets it; absent otherwise. The rewrite of a web page's
  // address is followed this far.
  std::optional<std::string> dataCentrePageURL(PVConfiguration configuration, const std::string& url) const;
  // What the single-sign-on framework is set up with: an account's secrets go only to the accounts
  // servers a sign-in may be sent to.
  platform::passgate::AccountsServers passgateAccountsServers(PVConfiguration configuration) const;
  // `baseURL` without a trailing "/" when a sign-in answer of an account whose own server is
  // `accountBaseURL` may go there: that server's "https://" host and port, or one accountsServer()
  // accepts. Absent for any other text: the answer carries the account's credentials.
  std::optional<std::string> approvalServer(PVConfiguration configuration,
                                            const std::optional<std::string>& accountBaseURL,
                                            const std::string& baseURL) const;
  // The analytics base domain of a data centre's location ("us", "eu", "cn" or "in", exactly);
  // absent for any other text.
  std::optional<std::string> analyticsBaseDomain(const std::string& location) const;
  // One production host for every configuration and data centre.
  std::string launcherImagesHost() const;
  // Ends with "/".
  std::string profilePhotoBaseURL() const;
  // The store's page listing all of the maker's apps, the same for every app.
  static constexpr const char* kLauncherStoreURL = "https://apps.kelo.test/developer/kelo/id000000001";

  // The maker's public terms-of-service and privacy-policy pages, before the single-sign-on
  // framework rewrites them for the account's data centre.
  static std::string termsOfServiceURL() { return "https://www.kelo.test/terms.html"; }
  static std::string privacyPolicyURL() { return "https://www.kelo.test/privacy-policy.html"; }

  void setAccountsBaseURL(PVConfiguration configuration, std::string baseURL);
  void setLauncherImagesHost(std::string host);
  void setProfilePhotoBaseURL(std::string baseURL);
  // Back to the built-in values.
  void reset();

 private:
  PVEnvironment();

  mutable std::mutex mutex_;
  std::map<PVConfiguration::Value, Entry> entries_;
  std::string launcherImagesHost_;
  std::string profilePhotoBaseURL_;
};

}  // namespace keyvant
