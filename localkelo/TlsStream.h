#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "localkelo/ChunkFraming.h"
#include "localkelo/OpenConnections.h"
#include "localkelo/RequestBody.h"
#include "localkelo/RequestHead.h"

namespace localkelo {

// One accepted connection over TLS, its handshake done, as the HTTP library reads and writes it.
// The socket does not block: each wait polls it, for no longer than the library's own time-outs, so that a socket shut
// down from another thread ends the wait at once, and is known to the open connections as time
// the client keeps its worker. A request head that passes its bound is ended there, and what is
// read after it stops at its own bounds, for the server to refuse, rather than read on without end.
class TlsStream final : public httplib::Stream {
 public:
  static constexpr auto kReadTimeout = std::chrono::seconds(5);
  static constexpr auto kWriteTimeout = std::chrono::seconds(5);

  // Owns the session, its handshake done, but not its socket, which does not block.
  TlsStream(SSL* session, int socket, OpenConnections& connections, OpenConnections::Id connection,
            RequestHead head, RequestBody body);
  ~TlsStream() override;
  TlsStream(const TlsStream&) = delete;
  TlsStream& operator=(const TlsStream&) = delete;

  // Says the end of the exchange to the client, unless the session failed, and sends no more.
  void close();
  // After an answer given before its request was read whole: what the client still sends is read
  // and dropped until it hangs up, for at most `atMost`, so that it reads the answer instead of
  // losing it to the reset that closing a socket with unread bytes sends.
  void dropWhatIsStillSent(std::chrono::milliseconds atMost);

  // Once the head is read, for a body sent in chunks: its framing reaches the library rewritten,
  // with lines of at most `lineBound` bytes.
  void rewriteChunks(std::size_t lineBound) { chunks_.emplace(lineBound); }

  SSL* session() const { return session_; }
  bool headTooLarge() const { return head_.tooLarge(); }
  // The library wanted more of the request after its head than its bounds let it read.
  bool bodyTooLarge() const { return bodyTooLarge_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* into, size_t size) override;
  ssize_t write(const char* from, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

 private:
  // Runs a TLS step until it is done, waiting on the socket as it asks; its result, or <= 0 on failure.
  template <typename Step>
  int untilDone(Step step);
  bool wait(short events, std::chrono::milliseconds timeout) const;
  // The end of an over-long head: its last line closed and an empty line after it.
  ssize_t endCutHead(char* into, std::size_t size);
  // What the library reads of a body sent in chunks: its framing rewritten.
  ssize_t readRewritten(char* into, std::size_t size);

  const int socket_;
  SSL* const session_;
  OpenConnections& connections_;
  const OpenConnections::Id connection_;
  RequestHead head_;
  RequestBody body_;
  bool bodyTooLarge_ = false;
  std::size_t cutHeadEndSent_ = 0;
  std::optional<ChunkFraming> chunks_;
  // Rewritten and not yet read, from `rewrittenRead_` on.
  std::string rewritten_;
  std::size_t rewrittenRead_ = 0;
  // After a fatal error, TLS must not say the end of the session.
  bool failed_ = false;
};

}  // namespace localkelo
