/*
 * Holds the values the device endpoints read, and returns copies made under the lock. The listener
 * has a mutex of its own: it is called with only that one held, so it can set the other values
 * from within the call without a deadlock.
 */
#include "localkelo/accounts/DeviceState.h"

namespace localkelo {

AccountSecurity DeviceState::security(const std::string& kuid) const {
  // Takes no lock here, because ownSecurity() locks the same mutex, which is not recursive.
  return ownSecurity(kuid).value_or(AccountSecurity());
}

std::optional<AccountSecurity> DeviceState::ownSecurity(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = security_.find(kuid);
  if (found == security_.end()) return std::nullopt;
  return found->second;
}

void DeviceState::setSecurity(const std::string& kuid, AccountSecurity security) {
  std::lock_guard lock(mutex_);
  security_.insert_or_assign(kuid, std::move(security));
}

std::optional<std::map<std::string, std::string>> DeviceState::primaryRefusal(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = primaryRefusals_.find(kuid);
  if (found == primaryRefusals_.end()) return std::nullopt;
  return found->second;
}

// No refusal lifts the one in force. An empty map is still a refusal: primaryRefusal() then finds
// an entry and returns a value.
void DeviceState::setPrimaryRefusal(const std::string& kuid,
                                    std::optional<std::map<std::string, std::string>> refusal) {
  std::lock_guard lock(mutex_);
  if (refusal) {
    primaryRefusals_.insert_or_assign(kuid, std::move(*refusal));
  } else {
    primaryRefusals_.erase(kuid);
  }
}

std::vector<LauncherApp> DeviceState::launcherApps() const {
  std::lock_guard lock(mutex_);
  return launcherApps_;
}

void DeviceState::setLauncherApps(std::vector<LauncherApp> apps) {
  std::lock_guard lock(mutex_);
  launcherApps_ = std::move(apps);
}

void DeviceState::setRegistrationListener(RegistrationListener listener) {
  std::lock_guard lock(listenerMutex_);
  registrationListener_ = std::move(listener);
}

void DeviceState::phoneRegistered(const RegisteredDevice& device) const {
  // Held through the call, so that a listener is never called once it has been replaced.
  std::lock_guard lock(listenerMutex_);
  if (registrationListener_) registrationListener_(device);
}

}  // namespace localkelo
