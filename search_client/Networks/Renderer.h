#pragma once

namespace searchclient {

class SessionMetrics;

// Presents the timings of one finished task.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(const SessionMetrics& sessionMetrics) const = 0;
};

}  // namespace searchclient
