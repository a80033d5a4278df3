#pragma once

#include <memory>

#include "search_client/Networks/ConsoleRenderer.h"
#include "search_client/Networks/TaskMetrics.h"

namespace platform::net {
class URLSessionTask;
}

namespace searchclient {

// Prints the timings of every task of a session that installs it, once the task has finished
// collecting them.
class SessionMetricsLogger {
 public:
  void didFinishCollecting(const std::shared_ptr<platform::net::URLSessionTask>& task,
                           const TaskMetrics& metrics) const;

  ConsoleRenderer renderer;
  bool enabled = true;
};

}  // namespace searchclient
