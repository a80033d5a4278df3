#pragma once

#include <memory>
#include <vector>

#include "search_client/Networks/DateInterval.h"
#include "search_client/Networks/Measurable.h"

namespace searchclient {

// The timings the URL layer collected for one finished task.
struct TaskMetrics {
  // One per request-and-response exchange, redirects included, in order.
  std::vector<std::shared_ptr<const Measurable>> transactionMetrics;
  int redirectCount = 0;
  // The task's whole lifetime.
  DateInterval taskInterval;
};

}  // namespace searchclient
