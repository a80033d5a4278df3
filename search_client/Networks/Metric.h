#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "search_client/Networks/DateInterval.h"
#include "search_client/Networks/Measurable.h"

namespace searchclient {

// One transaction's timings as named phases.
class Metric {
 public:
  enum class DurationType { domainLookup, connect, secureConnection, request, server, response, total };

  struct Duration {
    DurationType type;
    DateInterval interval;
    bool operator==(const Duration&) const = default;
  };

  static std::string_view name(DurationType type);

  explicit Metric(std::shared_ptr<const Measurable> transactionMetrics);

  const Measurable& transactionMetrics() const { return *transactionMetrics_; }
  // At most one per kind; the server phase comes right before the response phase.
  const std::vector<Duration>& durations() const { return durations_; }
  // The first phase of that kind.
  std::optional<Duration> find(DurationType type) const;
  // The total phase; without one, the first phase stretched by the lengths of the others; without
  // phases, absent.
  std::optional<DateInterval> totalDateInterval() const;

 private:
  std::shared_ptr<const Measurable> transactionMetrics_;
  std::vector<Duration> durations_;
};

}  // namespace searchclient
