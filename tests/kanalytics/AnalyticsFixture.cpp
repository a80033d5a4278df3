/*
 * Gives the tests the process-wide analytics queue and lets them wait until it is idle.
 */
#include "tests/kanalytics/AnalyticsFixture.h"

#include "KAnalytics/common/KAGlobalQueue.h"

namespace kanalyticstest {

std::shared_ptr<kanalytics::KAGlobalQueue> AnalyticsFixture::queue() {
  return kanalytics::KAGlobalQueue::sharedQueue();
}

void AnalyticsFixture::settle() { queue()->waitUntilIdle(); }

}  // namespace kanalyticstest
