#pragma once

#include <cstddef>

namespace platform::storereview {

// The system's request to review the app in the store. The system decides whether a sheet shows;
// here each request is only counted, for tests and the device shell to read.
class StoreReviewController {
 public:
  // Main thread only, as on the phone.
  static void requestReview();
  static std::size_t requestCount();
  static void reset();
};

}  // namespace platform::storereview
