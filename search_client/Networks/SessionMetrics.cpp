/*
 * Builds one Metric per transaction, so the phases are worked out at construction and a Renderer
 * merely reads them.
 */
#include "search_client/Networks/SessionMetrics.h"

#include <utility>

#include "search_client/Networks/Renderer.h"

namespace searchclient {

SessionMetrics::SessionMetrics(const TaskMetrics& source, std::shared_ptr<platform::net::URLSessionTask> task)
    : task_(std::move(task)), redirectCount_(source.redirectCount), taskInterval_(source.taskInterval) {
  // No entry may be null, since Metric dereferences it.
  for (const auto& transaction : source.transactionMetrics) metrics_.emplace_back(transaction);
}

void SessionMetrics::render(const Renderer& renderer) const { renderer.render(*this); }

}  // namespace searchclient
