/*
 * Holds one transaction's facts as plain values and answers the Measurable interface from them.
 * The constructor sets everything and no method changes it afterwards, so a Metric that shares the
 * record sees the same instants each time. The instants travel as one named struct, which spares
 * the constructor ten look-alike arguments that would be easy to swap.
 */
#pragma once

#include <optional>
#include <string>

#include "search_client/Networks/Measurable.h"

namespace searchclient {

// The timing record the URL layer keeps of one transaction of a task.
class TaskTransactionMetrics final : public Measurable {
 public:
  // Each instant is absent until set, so a caller fills in just those it has. With only the
  // request and response pairs set, Metric finds request and response phases but no lookup,
  // connection or total.
  struct Instants {
    // Also the start of Metric's total phase; without it there is none.
    std::optional<double> domainLookupStart;
    std::optional<double> domainLookupEnd;
    std::optional<double> connectStart;
    std::optional<double> connectEnd;
    std::optional<double> secureConnectionStart;
    std::optional<double> secureConnectionEnd;
    std::optional<double> requestStart;
    // The server phase starts here, provided the request took longer than zero.
    std::optional<double> requestEnd;
    // Ends the server phase and starts the response phase.
    std::optional<double> responseStart;
    // Also the end of the total phase.
    std::optional<double> responseEnd;
  };

  TaskTransactionMetrics(platform::net::URLRequest request,
                         std::optional<platform::net::HTTPURLResponse> response,
                         std::optional<std::string> networkProtocolName, bool isProxyConnection,
                         bool isReusedConnection, ResourceFetchType resourceFetchType, Instants instants);

  // The accessors that return references point into this record, so what they return must not
  // outlive it.
  const platform::net::URLRequest& request() const override { return request_; }
  const std::optional<platform::net::HTTPURLResponse>& response() const override { return response_; }
  const std::optional<std::string>& networkProtocolName() const override { return networkProtocolName_; }
  bool isProxyConnection() const override { return isProxyConnection_; }
  bool isReusedConnection() const override { return isReusedConnection_; }
  ResourceFetchType resourceFetchType() const override { return resourceFetchType_; }
  std::optional<double> domainLookupStartDate() const override { return instants_.domainLookupStart; }
  std::optional<double> domainLookupEndDate() const override { return instants_.domainLookupEnd; }
  std::optional<double> connectStartDate() const override { return instants_.connectStart; }
  std::optional<double> connectEndDate() const override { return instants_.connectEnd; }
  std::optional<double> secureConnectionStartDate() const override { return instants_.secureConnectionStart; }
  std::optional<double> secureConnectionEndDate() const override { return instants_.secureConnectionEnd; }
  std::optional<double> requestStartDate() const override { return instants_.requestStart; }
  std::optional<double> requestEndDate() const override { return instants_.requestEnd; }
  std::optional<double> responseStartDate() const override { return instants_.responseStart; }
  std::optional<double> responseEndDate() const override { return instants_.responseEnd; }

 private:
  platform::net::URLRequest request_;
  std::optional<platform::net::HTTPURLResponse> response_;
  std::optional<std::string> networkProtocolName_;
  bool isProxyConnection_;
  bool isReusedConnection_;
  ResourceFetchType resourceFetchType_;
  Instants instants_;
};

}  // namespace searchclient
