/*
 * Builds a SessionMetrics for a finished task and renders it with the logger's own renderer; while
 * enabled is false, nothing is built or printed.
 */
#include "search_client/Networks/SessionMetricsLogger.h"

#include "search_client/Networks/SessionMetrics.h"

namespace searchclient {

void SessionMetricsLogger::didFinishCollecting(const std::shared_ptr<platform::net::URLSessionTask>& task,
                                               const TaskMetrics& metrics) const {
  if (!enabled) return;
  SessionMetrics(metrics, task).render(renderer);
}

}  // namespace searchclient
