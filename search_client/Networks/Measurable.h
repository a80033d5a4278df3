/*
 * Lets Metric work out phases from one transaction without knowing how its record is stored. The
 * instants come as start and end pairs, and either side may be absent by itself, for instance when
 * a phase did not take place. Metric forms a phase only from a complete pair, so an implementation
 * should leave an unknown instant absent rather than answer zero.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"

namespace searchclient {

// How a transaction's resource was obtained.
enum class ResourceFetchType { unknown, networkLoad, serverPush, localCache };

// The timings of one request-and-response transaction; instants in seconds since 1970.
class Measurable {
 public:
  virtual ~Measurable() = default;

  virtual const platform::net::URLRequest& request() const = 0;
  virtual const std::optional<platform::net::HTTPURLResponse>& response() const = 0;
  virtual const std::optional<std::string>& networkProtocolName() const = 0;
  virtual bool isProxyConnection() const = 0;
  virtual bool isReusedConnection() const = 0;
  virtual ResourceFetchType resourceFetchType() const = 0;
  // Together with responseEndDate this also bounds the total phase in Metric.
  virtual std::optional<double> domainLookupStartDate() const = 0;
  virtual std::optional<double> domainLookupEndDate() const = 0;
  virtual std::optional<double> connectStartDate() const = 0;
  virtual std::optional<double> connectEndDate() const = 0;
  virtual std::optional<double> secureConnectionStartDate() const = 0;
  virtual std::optional<double> secureConnectionEndDate() const = 0;
  virtual std::optional<double> requestStartDate() const = 0;
  // Metric measures the server phase from here to responseStartDate.
  virtual std::optional<double> requestEndDate() const = 0;
  virtual std::optional<double> responseStartDate() const = 0;
  virtual std::optional<double> responseEndDate() const = 0;
};

}  // namespace searchclient
