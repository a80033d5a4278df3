#pragma once

#include <atomic>
#include <string_view>

#include "localkelo/LocalKelo.h"

namespace httplib {
class DataSink;
}

namespace localkelo {

// Hands a stream handler's chunks to the HTTP server's chunked body. Once the client has gone or
// the server is stopping, writes fail, which is the handler's cue to return.
class ChunkedStreamWriter final : public StreamWriter {
 public:
  ChunkedStreamWriter(httplib::DataSink& sink, const std::atomic<bool>& serverStopping);

  bool write(std::string_view chunk) override;
  // False once a write failed or the server began to stop: the stream did not end whole.
  bool isOpen() const;

 private:
  httplib::DataSink& sink_;
  const std::atomic<bool>& serverStopping_;
  bool failed_ = false;
};

}  // namespace localkelo
