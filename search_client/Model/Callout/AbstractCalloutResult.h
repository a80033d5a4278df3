#pragma once

namespace searchclient {

// The base of every service's callout record; a receiver tells the record by the service it asked for.
class AbstractCalloutResult {
 public:
  virtual ~AbstractCalloutResult() = default;
};

}  // namespace searchclient
