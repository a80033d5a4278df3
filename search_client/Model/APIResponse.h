#pragma once

#include <cstdint>
#include <optional>

namespace searchclient {

// The base of every parsed reply of the search server.
class APIResponse {
 public:
  virtual ~APIResponse() = default;

  std::optional<std::int64_t> timeTaken() const { return timeTaken_; }
  void setTimeTaken(std::optional<std::int64_t> timeTaken) { timeTaken_ = timeTaken; }

 private:
  std::optional<std::int64_t> timeTaken_;
};

}  // namespace searchclient
