/*
 * Counts review requests made on the main thread; those from other threads are logged and left
 * out. The count is atomic, so it may be read or reset from another thread.
 */
#include "platform/storereview/StoreReviewController.h"

#include <atomic>

#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"

namespace platform::storereview {
namespace {

std::atomic<std::size_t> reviewRequests{0};

}  // namespace

void StoreReviewController::requestReview() {
  if (!DispatchQueue::isMainThread()) {
    Console::log("store review requested off the main thread: ignored");
    return;
  }
  ++reviewRequests;
}

std::size_t StoreReviewController::requestCount() { return reviewRequests; }

void StoreReviewController::reset() { reviewRequests = 0; }

}  // namespace platform::storereview
