/*
 * Turns the metrics of a finished task into lines of text and passes them to the printer in a
 * single call. render() walks the transactions and lets the other render methods build their
 * lines; renderDuration() joins a label, a bar from visualize() and a time. The widths come from
 * the public columns field, so changing it alters later output.
 */
#include "search_client/Networks/ConsoleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/foundation/Console.h"
#include "platform/net/URLSessionTask.h"
#include "search_client/Networks/SessionMetrics.h"

namespace searchclient {
namespace {

constexpr const char* kUnknown = "???";

// Takes seconds and prints one decimal: 0.1234 becomes "123.4ms".
std::string milliseconds(double seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1fms", seconds * 1000.0);
  return buffer;
}

// Padded on the left to `length`; a longer text keeps its last `length` characters.
std::string leftPadding(const std::string& text, int length) {
  // The length must not be negative, since the cast would turn it into a huge width. With a length
  // of 8, "5.0ms" gets three spaces in front.
  const auto width = static_cast<std::size_t>(length);
  if (text.size() >= width) return text.substr(text.size() - width);
  return std::string(width - text.size(), ' ') + text;
}

// Padded on the right to `length`; a longer text keeps its first `length` characters.
std::string rightPadding(std::string_view text, int length) {
  const auto width = static_cast<std::size_t>(length);
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(text) + std::string(width - text.size(), ' ');
}

std::string_view fetchTypeName(ResourceFetchType type) {
  switch (type) {
    case ResourceFetchType::networkLoad:
      return "network-load";
    case ResourceFetchType::serverPush:
      return "server-push";
    case ResourceFetchType::localCache:
      return "local-cache";
    case ResourceFetchType::unknown:
      break;
  }
  // Reached for the unknown case and for a value outside the enumerators, so the function returns
  // a name in either case.
  return "unknown";
}

// The cell a fraction of the total falls in, kept within reach of the bar so the cast stays defined.
long cellOf(double fraction, int cells) {
  // Truncation goes toward zero, so a fraction just below 0, such as -0.005 of 80 cells, still
  // lands in cell 0.
  const double cell = std::trunc(fraction * cells);
  // NaN would pass through clamp unchanged, and casting it to long is undefined.
  if (std::isnan(cell)) return -1;
  return static_cast<long>(std::clamp(cell, -1.0, static_cast<double>(cells) + 1));
}

}  // namespace

ConsoleRenderer::ConsoleRenderer()
    : ConsoleRenderer([](const std::string& text) { platform::Console::log(text); }) {}

ConsoleRenderer::ConsoleRenderer(Printer printer) : printer(std::move(printer)) {}

void ConsoleRenderer::render(const SessionMetrics& sessionMetrics) const {
  std::vector<std::string> lines;
  const auto taskIdentifier =
      sessionMetrics.task() ? std::to_string(sessionMetrics.task()->taskIdentifier()) : kUnknown;
  lines.push_back("Task ID: " + taskIdentifier +
                  " lifetime: " + milliseconds(sessionMetrics.taskInterval().duration) +
                  " redirects: " + std::to_string(sessionMetrics.redirectCount()));
  for (const auto& metric : sessionMetrics.metrics()) {
    lines.push_back(renderHeader(metric));
    lines.push_back(renderMeta(metric));
    const auto total = metric.totalDateInterval();
    for (const auto& duration : metric.durations()) {
      // The total is left out here because renderMetricSummary() prints it as the closing line.
      if (duration.type != Metric::DurationType::total) lines.push_back(renderDuration(duration, total));
    }
    if (auto summary = renderMetricSummary(metric)) lines.push_back(std::move(*summary));
  }
  // Joined before printing so that the lines of one task stay together in one message.
  std::string text;
  for (const auto& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  printer(text);
}

std::string ConsoleRenderer::renderHeader(const Metric& metric) const {
  const auto& transaction = metric.transactionMetrics();
  const auto& method = transaction.request().httpMethod();
  const auto& url = transaction.request().url();
  // Stays in place when the transaction has no response; otherwise the status and MIME type
  // replace it, as in "200 application/json".
  std::string answer = "[response error]";
  if (const auto& response = transaction.response()) {
    answer = std::to_string(response->statusCode()) + " " + response->mimeType().value_or("");
  }
  return (method.empty() ? kUnknown : method) + " " + (url.empty() ? kUnknown : url) + " -> " + answer +
         ", through " + std::string(fetchTypeName(transaction.resourceFetchType()));
}

std::string ConsoleRenderer::renderMeta(const Metric& metric) const {
  const auto& transaction = metric.transactionMetrics();
  return "protocol: " + transaction.networkProtocolName().value_or(kUnknown) +
         " proxy: " + (transaction.isProxyConnection() ? "true" : "false") +
         " reusedconn: " + (transaction.isReusedConnection() ? "true" : "false");
}

std::string ConsoleRenderer::renderDuration(const Metric::Duration& line,
                                            const std::optional<DateInterval>& total) const {
  std::string text = rightPadding(Metric::name(line.type), columns.left);
  // Without a total there is no scale for a bar, so the line is just label and time: 18 + 8
  // characters with the default columns, against 108 with the bar.
  if (total) text += visualize(line.interval, *total, columns.middle);
  text += leftPadding(milliseconds(line.interval.duration), columns.right);
  return text;
}

std::optional<std::string> ConsoleRenderer::renderMetricSummary(const Metric& metric) const {
  const auto total = metric.totalDateInterval();
  if (!total) return std::nullopt;
  return "total   " +
         leftPadding(milliseconds(total->duration), columns.left + columns.middle + columns.right);
}

std::string ConsoleRenderer::visualize(const DateInterval& interval, const DateInterval& total,
                                       int within) const {
  // Two characters go to the border, so the default width of 82 leaves 80 cells. A width below 2
  // gives no cells and the result is "||".
  const int cells = std::max(within - 2, 0);
  std::string bar(static_cast<std::size_t>(cells), ' ');
  // Also keeps the divisions below from dividing by zero.
  if (interval.duration > 0 && total.duration > 0) {
    const double startFraction = (interval.start - total.start) / total.duration;
    // For a total from 100 s to 102 s and an interval from 100.5 s to 101 s the fractions are 0.25
    // and 0.5. With 80 cells that marks cells 20 to 40, both included.
    const double endFraction = 1 - (total.end() - interval.end()) / total.duration;
    const long startCell = cellOf(startFraction, cells);
    const long endCell = cellOf(endFraction, cells);
    // An interval that ends with the total has end cell 80 of 80, so the second condition stops
    // the loop at the last valid index, 79. The max does the same for a start before the total's.
    for (long cell = std::max(startCell, 0L); cell <= endCell && cell < cells; ++cell) {
      bar[static_cast<std::size_t>(cell)] = '#';
    }
  }
  return "|" + bar + "|";
}

}  // namespace searchclient
