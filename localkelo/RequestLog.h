#pragma once

#include <mutex>
#include <vector>

#include "localkelo/LocalKelo.h"

namespace localkelo {

// Every request a server received, in arrival order, shared by its worker threads and the test.
class RequestLog {
 public:
  void append(RecordedRequest request);
  std::vector<RecordedRequest> entries() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> entries_;
};

}  // namespace localkelo
