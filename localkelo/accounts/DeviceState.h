#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localkelo {

struct RegisteredDevice;

// An account's sign-in security as the launch sync reports it to each of its phones.
struct AccountSecurity {
  // 0 none, 1 MFA, 2 passwordless.
  std::int64_t mode = 0;
  // -1 none, 0 push, 1 QR scan, 2 TOTP.
  std::int64_t modePref = -1;
  // 0 none, 1 Touch ID, 2 Face ID.
  std::int64_t bioType = 0;
  // False while the phone's MFA set-up for the account is unfinished.
  bool setupCompleted = true;
  bool tpSecretSync = false;
  bool hasBackupNumber = false;
  bool restrictSignin = false;
  // The policies of the account's company, as the JSON objects the launch sync sends, in text;
  // none while it has none.
  std::optional<std::string> passwordPolicy = std::nullopt;
  std::optional<std::string> mfaPolicy = std::nullopt;
};

// One of the maker's apps in the launcher list.
struct LauncherApp {
  std::string appName;
  std::string displayName;
  std::string description;
  std::string appType;
  std::string appSchema;
  std::string shortTitle;
  std::string longTitle;
};

// What the device endpoints serve besides the registrations, seeded by tests: each account's
// security, an account's refusal to change its primary device, the launcher's app list, and who
// hears of a phone's registration. Shared by the server's worker threads and the test.
class DeviceState {
 public:
  // The account's security, the defaults when none is seeded.
  AccountSecurity security(const std::string& kuid) const;
  // The account's security as seeded or changed; none while it has the defaults.
  std::optional<AccountSecurity> ownSecurity(const std::string& kuid) const;
  void setSecurity(const std::string& kuid, AccountSecurity security);

  // While set, a primary change of the account is refused with these texts under "primary".
  std::optional<std::map<std::string, std::string>> primaryRefusal(const std::string& kuid) const;
  void setPrimaryRefusal(const std::string& kuid, std::optional<std::map<std::string, std::string>> refusal);

  std::vector<LauncherApp> launcherApps() const;
  void setLauncherApps(std::vector<LauncherApp> apps);

  // Hears each registration a phone sends (not a seeded one), on the server's thread, after the
  // device is registered and before the phone has the reply. It may seed the server's state but
  // must not set the listener again. Setting one waits for a call under way.
  using RegistrationListener = std::function<void(const RegisteredDevice&)>;
  void setRegistrationListener(RegistrationListener listener);
  void phoneRegistered(const RegisteredDevice& device) const;

 private:
  mutable std::mutex mutex_;
  mutable std::mutex listenerMutex_;
  RegistrationListener registrationListener_;
  std::map<std::string, AccountSecurity> security_;
  std::map<std::string, std::map<std::string, std::string>> primaryRefusals_;
  std::vector<LauncherApp> launcherApps_;
};

}  // namespace localkelo
