#pragma once

namespace localkelo {

struct Response;

// A reply preceded on the wire by an informational (1xx) one, as a server that sends early hints
// answers. The server library writes one reply per request, so the final reply travels as the
// informational one's body: a client that skips informational replies reads the same bytes as
// from two replies.
class InterimReply {
 public:
  static Response before(int informationalStatus, const Response& finalReply);
};

}  // namespace localkelo
