#pragma once

#include <atomic>
#include <cstdint>

namespace kanalytics {

// The SDK's engine: for now the signed-in user's KUID that new records carry.
class KAEngine {
 public:
  static KAEngine& sharedInstance();

  std::int64_t kuid() const { return kuid_; }
  void setKuid(std::int64_t value) { kuid_ = value; }

 private:
  std::atomic<std::int64_t> kuid_{0};
};

}  // namespace kanalytics
