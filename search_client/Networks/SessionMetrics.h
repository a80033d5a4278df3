/*
 * Carries a finished task's timings to whichever Renderer is to present them. The constructor
 * takes everything over from a TaskMetrics, and render passes the object itself to the renderer,
 * which reads it back through the accessors.
 */
#pragma once

#include <memory>
#include <vector>

#include "search_client/Networks/DateInterval.h"
#include "search_client/Networks/Metric.h"
#include "search_client/Networks/TaskMetrics.h"

namespace platform::net {
class URLSessionTask;
}

namespace searchclient {

class Renderer;

// The timings of one finished task, one Metric per transaction in the URL layer's order.
class SessionMetrics {
 public:
  SessionMetrics(const TaskMetrics& source, std::shared_ptr<platform::net::URLSessionTask> task);

  // The reference is valid only as long as this object; copy the pointer to keep the task longer.
  const std::shared_ptr<platform::net::URLSessionTask>& task() const { return task_; }
  const std::vector<Metric>& metrics() const { return metrics_; }
  int redirectCount() const { return redirectCount_; }
  const DateInterval& taskInterval() const { return taskInterval_; }

  void render(const Renderer& renderer) const;

 private:
  // Shared ownership keeps the task alive while its metrics exist.
  std::shared_ptr<platform::net::URLSessionTask> task_;
  std::vector<Metric> metrics_;
  int redirectCount_;
  DateInterval taskInterval_;
};

}  // namespace searchclient
