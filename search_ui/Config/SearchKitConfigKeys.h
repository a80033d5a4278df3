#pragma once

namespace searchkit {

struct SearchKitConfigKeys {
  // The default order of services, a list of service keys, read from the framework's own list.
  static constexpr const char* DefaultServiceOrder = "DefaultServiceOrder";
};

}  // namespace searchkit
