#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace keyvant {

// The build configuration: the one switch behind every environment-dependent value of the app
// and the extension. Both run LiveMDM.
class PVConfiguration {
 public:
  enum Value : std::int64_t {
    Live = 0,
    Local = 1,
    LocalAf = 2,
    LiveMDM = 3,
    LocalMDM = 4,
    LocalTestMachine = 5,
    LocalTestMachine2 = 6,
    LocalTestMachine3 = 7,
    LocalTestMachine4 = 8,
  };

  constexpr PVConfiguration(Value value) : value_(value) {}
  // Absent for any number outside 0...8.
  static std::optional<PVConfiguration> fromRawValue(std::int64_t rawValue);

  constexpr Value value() const { return value_; }
  constexpr std::int64_t rawValue() const { return value_; }
  constexpr bool operator==(const PVConfiguration&) const = default;

  // Keychain service; also the app identifier sent at sign-in and the fallback error domain.
  std::string bundleService() const;
  // Keychain access group of the app.
  std::string appGroup() const;
  // Keychain access group shared with the notification extension.
  std::string extnGroup() const;
  // With "://".
  std::string urlScheme() const;
  // "https://" and the host, no trailing slash.
  std::string accountsBaseURL() const;
  std::string oauthClientID() const;
  // The build type handed to the single-sign-on framework.
  std::int64_t ssoBuildType() const;
  // The account scopes, with the two profile-photo scopes where the configuration has them.
  std::vector<std::string> scopes() const;
  // Live, Local, LiveMDM and LocalMDM: the profile-photo scopes and the searchable services.
  bool hasPhotoScopes() const;

 private:
  // The in-house family; every value that differs between the families follows this alone.
  bool isInHouse() const;

  Value value_;
};

}  // namespace keyvant

template <>
struct std::hash<keyvant::PVConfiguration> {
  std::size_t operator()(const keyvant::PVConfiguration& configuration) const noexcept {
    return std::hash<std::int64_t>()(configuration.rawValue());
  }
};
