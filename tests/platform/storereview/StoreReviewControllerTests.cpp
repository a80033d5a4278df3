/*
 * Checks that review requests count only when made on the main thread, and that a reset clears the
 * count.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/storereview/StoreReviewController.h"

namespace platformtest {
namespace {

using platform::storereview::StoreReviewController;

class StoreReviewControllerTest : public ::testing::Test {
 protected:
  // The count is static and would otherwise carry over into the next test.
  ~StoreReviewControllerTest() override { StoreReviewController::reset(); }
};

TEST_F(StoreReviewControllerTest, CountsRequestsOnTheMainThreadOnly) {
  StoreReviewController::requestReview();
  // Joining ensures this call has finished before the count is read.
  std::thread([] { StoreReviewController::requestReview(); }).join();
  StoreReviewController::requestReview();
  EXPECT_EQ(StoreReviewController::requestCount(), 2u);
  StoreReviewController::reset();
  EXPECT_EQ(StoreReviewController::requestCount(), 0u);
}

}  // namespace
}  // namespace platformtest
