#pragma once

#include "platform/net/URLSession.h"
#include "platform/net/internal/DownloadFile.h"
#include "platform/net/internal/TaskDelivery.h"

namespace platform::net {

// Writes the body to a file as it arrives and hands its location to the completion; the file is
// removed once the completion returns, so a caller keeps it by moving or copying it there.
class DownloadDelivery final : public TaskDelivery {
 public:
  explicit DownloadDelivery(URLSession::DownloadCompletion completion);

  std::optional<Error> keep(const Data& data) override;
  void deliverCompletion(URLSessionTask& task, std::optional<HTTPURLResponse> response,
                         std::optional<Error> error) override;

 private:
  URLSession::DownloadCompletion completion_;
  DownloadFile file_;
};

}  // namespace platform::net
