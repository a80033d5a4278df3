#include "KAnalytics/common/KASystemInfo.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"

namespace kanalytics {

std::int64_t KASystemInfo::getTimeinLong() { return platform::Clock::current()->nowMilliseconds(); }

std::string KASystemInfo::getTime() { return std::to_string(getTimeinLong()); }

std::string KASystemInfo::getAppName() {
  const auto bundle = platform::Bundle::main();
  for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
    const auto value = bundle.objectForInfoDictionaryKey(key);
    if (value && value->stringValue() && !value->stringValue()->empty()) return *value->stringValue();
  }
  return "";
}

std::string KASystemInfo::getSystemOrientation() { return "Portrait"; }

}  // namespace kanalytics
