/*
 * Passes screen entries and exits to the shared record queue when collection is allowed; an entry
 * first goes to the review counters, which apply their own enabled and attempt-limit check.
 */
#include "KAnalytics/common/KAScreentracker.h"

#include "KAnalytics/common/KAFilters.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAStoreReviewManager.h"

namespace kanalytics {

void KAScreentracker::trackViewEnter(const std::string& screenName) {
  // The review rules count every visit, whatever the user's consent.
  KAStoreReviewManager::getInstance().incrementScreenHitCount(screenName);
  if (KAFilters::shouldCollectData()) KAGlobalQueue::sharedQueue()->trackViewEnter(screenName);
}

// Leaving touches no review counter, so a visit counts once.
void KAScreentracker::trackViewExit(const std::string& screenName) {
  if (KAFilters::shouldCollectData()) KAGlobalQueue::sharedQueue()->trackViewExit(screenName);
}

}  // namespace kanalytics
