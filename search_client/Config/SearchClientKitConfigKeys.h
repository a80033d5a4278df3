#pragma once

namespace searchclient {

// Keys of the framework's own property list, "KSClientKitConfig.plist".
struct SearchClientKitConfigKeys {
  static constexpr const char* SupportedServicesKey = "SupportedServices";
  static constexpr const char* SupportedHelpaModulesKey = "SupportedHelpaModules";
};

}  // namespace searchclient
