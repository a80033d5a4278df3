/*
 * Wraps a finished task's timings in a SessionMetrics and prints them through a ConsoleRenderer
 * made from the stored printer; both objects last only for the call.
 */
#include "search_client/Networks/SessionDelegate.h"

#include <utility>

#include "search_client/Networks/SessionMetrics.h"

namespace searchclient {

SessionDelegate::SessionDelegate(ConsoleRenderer::Printer printer) : printer(std::move(printer)) {}

void SessionDelegate::didFinishCollecting(const std::shared_ptr<platform::net::URLSessionTask>& task,
                                          const TaskMetrics& metrics) const {
  SessionMetrics(metrics, task).render(ConsoleRenderer(printer));
}

}  // namespace searchclient
