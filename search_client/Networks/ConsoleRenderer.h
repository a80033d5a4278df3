#pragma once

#include <functional>
#include <optional>
#include <string>

#include "search_client/Networks/DateInterval.h"
#include "search_client/Networks/Metric.h"
#include "search_client/Networks/Renderer.h"

namespace searchclient {

// Prints a task's timings as a text waterfall: per transaction a header, a meta line, one line per
// phase (label, bar, time) and a summary, handed to the printer in one piece.
class ConsoleRenderer : public Renderer {
 public:
  using Printer = std::function<void(const std::string& text)>;
  struct Columns {
    int left = 18;
    int middle = 82;
    int right = 8;
  };

  // Prints to the device console.
  ConsoleRenderer();
  explicit ConsoleRenderer(Printer printer);

  void render(const SessionMetrics& sessionMetrics) const override;

  std::string renderHeader(const Metric& metric) const;
  std::string renderMeta(const Metric& metric) const;
  std::string renderDuration(const Metric::Duration& line, const std::optional<DateInterval>& total) const;
  std::optional<std::string> renderMetricSummary(const Metric& metric) const;
  // "|", the cells the interval covers within the total marked "#", "|"; an empty bar for spans
  // of no length.
  std::string visualize(const DateInterval& interval, const DateInterval& total, int within) const;

  Printer printer;
  Columns columns;
};

}  // namespace searchclient
