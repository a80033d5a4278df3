#pragma once

#include <memory>

#include "search_client/Networks/ConsoleRenderer.h"
#include "search_client/Networks/TaskMetrics.h"

namespace platform::net {
class URLSessionTask;
}

namespace searchclient {

// Renders each finished task's timings through the given printer.
class SessionDelegate {
 public:
  explicit SessionDelegate(ConsoleRenderer::Printer printer);

  void didFinishCollecting(const std::shared_ptr<platform::net::URLSessionTask>& task,
                           const TaskMetrics& metrics) const;

  const ConsoleRenderer::Printer printer;
};

}  // namespace searchclient
