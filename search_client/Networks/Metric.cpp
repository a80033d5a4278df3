/*
 * Turns the start and end instants of one transaction into named phases. The constructor builds
 * the list once in a fixed order, leaves out phases that lack an instant, and then derives the
 * server phase from the request and response phases. The other methods just read that list.
 */
#include "search_client/Networks/Metric.h"

#include <algorithm>
#include <utility>

namespace searchclient {
namespace {

using DurationType = Metric::DurationType;

std::optional<DateInterval> between(std::optional<double> start, std::optional<double> end) {
  if (!start || !end) return std::nullopt;
  return DateInterval{*start, *end - *start};
}

}  // namespace

std::string_view Metric::name(DurationType type) {
  switch (type) {
    case DurationType::domainLookup:
      return "Domain(DNS) lookup";
    case DurationType::connect:
      return "Initial connection";
    case DurationType::secureConnection:
      return "(SSL)Secure connection";
    case DurationType::request:
      return "Request sent";
    case DurationType::server:
      return "Waiting(TTFB)";
    case DurationType::response:
      return "Content download";
    case DurationType::total:
      return "Total";
  }
  // Reached only by a value outside the enumeration, since each enumerator returns above.
  return {};
}

// The pointer must not be null, as it is dereferenced at once.
Metric::Metric(std::shared_ptr<const Measurable> transactionMetrics)
    : transactionMetrics_(std::move(transactionMetrics)) {
  const auto& m = *transactionMetrics_;
  // The order here is the order of durations(). The total needs a lookup start, so a transaction
  // without one has no total phase even if its other phases are complete.
  const std::pair<DurationType, std::optional<DateInterval>> phases[] = {
      {DurationType::domainLookup, between(m.domainLookupStartDate(), m.domainLookupEndDate())},
      {DurationType::connect, between(m.connectStartDate(), m.connectEndDate())},
      {DurationType::secureConnection, between(m.secureConnectionStartDate(), m.secureConnectionEndDate())},
      {DurationType::request, between(m.requestStartDate(), m.requestEndDate())},
      {DurationType::response, between(m.responseStartDate(), m.responseEndDate())},
      {DurationType::total, between(m.domainLookupStartDate(), m.responseEndDate())},
  };
  for (const auto& [type, interval] : phases) {
    if (interval) durations_.push_back({type, *interval});
  }
  const auto request = find(DurationType::request);
  const auto response = find(DurationType::response);
  // The wait has no instants of its own and fills the gap between request and response. A request
  // from 1.0 to 1.2 and a response starting at 1.5 give a wait of 0.3 from 1.2. A request of zero
  // length yields no server phase.
  if (request && response && request->interval.duration > 0) {
    const DateInterval waiting{request->interval.end(), response->interval.start - request->interval.end()};
    // find returned a copy, so the entry is looked up again to get a position to insert at.
    const auto position = std::find(durations_.begin(), durations_.end(), *response);
    durations_.insert(position, {DurationType::server, waiting});
  }
}

std::optional<Metric::Duration> Metric::find(DurationType type) const {
  const auto found = std::find_if(durations_.begin(), durations_.end(),
                                  [type](const Duration& duration) { return duration.type == type; });
  if (found == durations_.end()) return std::nullopt;
  return *found;
}

std::optional<DateInterval> Metric::totalDateInterval() const {
  if (const auto total = find(DurationType::total)) return total->interval;
  if (durations_.empty()) return std::nullopt;
  // Only lengths are added, so gaps between phases do not count. Phases of 0.1, 0.2 and 0.4 with
  // the first starting at 2.0 give 0.7 from 2.0.
  DateInterval stretched = durations_.front().interval;
  for (auto other = std::next(durations_.begin()); other != durations_.end(); ++other) {
    stretched.duration += other->interval.duration;
  }
  return stretched;
}

}  // namespace searchclient
