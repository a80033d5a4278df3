#include "localkelo/ChunkedStreamWriter.h"

#include <httplib.h>

namespace localkelo {

ChunkedStreamWriter::ChunkedStreamWriter(httplib::DataSink& sink, const std::atomic<bool>& serverStopping)
    : sink_(sink), serverStopping_(serverStopping) {}

bool ChunkedStreamWriter::write(std::string_view chunk) {
  if (!isOpen()) {
    failed_ = true;
    return false;
  }
  // An empty chunk is the chunked encoding's end marker: there is nothing to send.
  if (chunk.empty()) return true;
  if (!sink_.write(chunk.data(), chunk.size())) failed_ = true;
  return !failed_;
}

bool ChunkedStreamWriter::isOpen() const { return !failed_ && !serverStopping_; }

}  // namespace localkelo
