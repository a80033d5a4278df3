#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace searchclient {

class KSClientAuthAdapter;

// What the host fills before starting the client: the search server host, its token adapter and
// the name of its property list; and, process-wide, the enabled services and the scopes they need.
// Safe to read while the facade or the host changes it from another thread.
class SearchClientKitConfig {
 public:
  SearchClientKitConfig();

  // A bare host name, no scheme.
  std::string searchServerHost() const;
  void setSearchServerHost(std::string host);
  std::shared_ptr<KSClientAuthAdapter> authAdapter() const;
  void setAuthAdapter(std::shared_ptr<KSClientAuthAdapter> adapter);
  // File name with its extension of the host's property list in the main bundle.
  std::string ksClientConfigPListFile() const;
  void setKsClientConfigPListFile(std::string fileName);

  // Replaces the enabled services, order kept. A list with a duplicate, or an empty one, is refused
  // with a severe log line and the previous list stays.
  static void setEnabledServices(const std::vector<std::string>& services);
  static std::vector<std::string> getEnabledServices();
  // The search scopes and those of every enabled service, each once, sorted. With no service
  // enabled it logs a severe line and answers the search scopes alone.
  static std::vector<std::string> getRequiredOAuthScopes();
  // Back to no enabled service, for tests.
  static void resetEnabledServices();

 private:
  // Devices whose first language is Chinese (or, without one, in the region "CN") reach a data
  // centre where the accounting and invoicing services are not offered.
  static bool isChinaDC();

  mutable std::mutex mutex_;
  std::string searchServerHost_;
  std::shared_ptr<KSClientAuthAdapter> authAdapter_;
  std::string ksClientConfigPListFile_ = "Info.plist";
};

}  // namespace searchclient
