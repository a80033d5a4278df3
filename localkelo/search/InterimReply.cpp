#include "localkelo/search/InterimReply.h"

#include <string>

#include "localkelo/LocalKelo.h"

namespace localkelo {

Response InterimReply::before(int informationalStatus, const Response& finalReply) {
  std::string wire = "HTTP/1.1 " + std::to_string(finalReply.status) + " Final\r\n";
  if (!finalReply.contentType.empty()) wire += "Content-Type: " + finalReply.contentType + "\r\n";
  for (const auto& [name, value] : finalReply.headers) wire += name + ": " + value + "\r\n";
  wire += "Content-Length: " + std::to_string(finalReply.body.size()) + "\r\n\r\n" + finalReply.body;
  Response interim;
  interim.status = informationalStatus;
  // Without a content type of its own the library writes the body as it is.
  interim.contentType.clear();
  interim.body = std::move(wire);
  return interim;
}

}  // namespace localkelo
