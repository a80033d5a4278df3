#pragma once

#include "tests/kanalytics/AnalyticsFixture.h"

namespace kanalyticstest {

// A fresh device and SDK with the platform's screens, appearance and device facts as a freshly
// installed app has them, before and after the test.
class SdkScreenFixture : public AnalyticsFixture {
 protected:
  SdkScreenFixture();
  ~SdkScreenFixture() override;

  static void setSystemVersion(const char* version);
  static void setPad();
};

}  // namespace kanalyticstest
