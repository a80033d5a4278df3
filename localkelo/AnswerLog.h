#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "localkelo/LocalKelo.h"

namespace localkelo {

// The latest answers a server sent, in the order they left, shared by its worker threads and the
// test: no more than it was made to keep, so that a long session keeps a bounded log.
class AnswerLog {
 public:
  explicit AnswerLog(std::size_t kept) : kept_(kept) {}

  void append(RecordedAnswer answer);
  std::vector<RecordedAnswer> entries() const;

 private:
  const std::size_t kept_;
  mutable std::mutex mutex_;
  std::deque<RecordedAnswer> entries_;
};

}  // namespace localkelo
