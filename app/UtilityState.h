#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/PVConfiguration.h"

namespace keyvant {

// What the account records need of the application utility's state: the configuration in force
// and a place for the push token. The utility registers itself when it is created; before that
// the initial configuration, Local, is in force.
class UtilityState {
 public:
  virtual ~UtilityState() = default;

  virtual PVConfiguration appConfig() const = 0;
  // An absent token leaves a stored one in place.
  virtual void setDeviceToken(const std::optional<std::string>& token) = 0;

  static void registerState(std::shared_ptr<UtilityState> state);
  static std::shared_ptr<UtilityState> registered();
  // The registered state's configuration, else Local.
  static PVConfiguration currentConfiguration();
  // Forgets the registered state, for tests.
  static void reset();
};

}  // namespace keyvant
