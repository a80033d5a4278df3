#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/kanalytics/SdkProcessState.h"
#include "tests/support/LocalKeloFixture.h"

namespace localkelo {
class AnalyticsService;
}

namespace kanalytics {
class KAGlobalQueue;
}

namespace kanalyticstest {

// A fresh device and SDK talking to the local analytics server with its API key.
class AnalyticsServerFixture : public testsupport::LocalKeloFixture {
 protected:
  AnalyticsServerFixture();

  // The app's SDK configuration and information lists: the server's API key and host, debug mode 1.
  void writeSdkConfiguration() const;
  static std::shared_ptr<kanalytics::KAGlobalQueue> queue();
  static void settle();
  localkelo::AnalyticsService& server();
  // Registers this device with the server through the identity store, or waits for the
  // registration under way; its id.
  std::int64_t registerDevice();
  // How many requests the analytics server had for an operation ("reguser", "addevents" ...), and
  // the query of the last one.
  std::size_t requestsTo(const std::string& word);
  std::string lastQueryTo(const std::string& word);

  SdkProcessState sdk{device.path()};
};

}  // namespace kanalyticstest
