#include "platform/net/internal/Transfer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLError.h"
#include "platform/net/internal/CertificateTrust.h"
#include "platform/net/internal/CurlErrorMapping.h"
#include "platform/net/internal/HeaderFieldText.h"
#include "platform/net/internal/RequestHeaderLines.h"
#include "platform/net/internal/TaskEvents.h"

namespace platform::net {
namespace {

// Handed to the transport for an empty body: a null body pointer would make it read standard input.
constexpr char kEmptyBody[] = "";

// Whether the routing lets a transfer to `url` leave; read with the transport's own URL parser,
// so the host checked is the one it would connect to. A URL it cannot read fails in the
// transport itself.
bool routingReaches(const NetworkRouting::Snapshot& routing, const std::string& url) {
  if (!routing.routedHostsOnly) return true;
  CURLU* parsed = curl_url();
  if (parsed == nullptr) return false;
  char* host = nullptr;
  char* port = nullptr;
  bool reaches = true;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    reaches = routing.reaches(host, std::atoi(port));
  }
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(parsed);
  return reaches;
}

std::string_view withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

Transfer::Transfer(Id id, TransferRequest request, std::shared_ptr<const NetworkRouting::Snapshot> routing,
                   std::shared_ptr<TaskEvents> events)
    : id_(id), request_(std::move(request)), routing_(std::move(routing)), events_(std::move(events)) {}

Transfer::~Transfer() {
  if (handle_ != nullptr) curl_easy_cleanup(handle_);
}

std::optional<Error> Transfer::configure() {
  if (!request_.routed) return URLError::make(URLError::notConnectedToInternet);
  const auto& request = request_.request;
  if (!routingReaches(*routing_, request.url())) return URLError::make(URLError::cannotFindHost);
  if (!RequestHeaderLines::isToken(request.httpMethod())) {
    return URLError::make(URLError::unknown, "The request method cannot be sent.");
  }
  const auto lines = RequestHeaderLines::from(request.allHTTPHeaderFields());
  if (!lines) return URLError::make(URLError::unknown, "A header field of the request cannot be sent.");

  handle_ = curl_easy_init();
  if (handle_ == nullptr || !headerLines_.append(*lines) || !connectTo_.append(routing_->connectTo)) {
    return URLError::make(URLError::unknown, "The request could not be prepared.");
  }
  if (const auto result = applyOptions(); result != CURLE_OK) {
    return CurlErrorMapping::urlError(result, curl_easy_strerror(result));
  }
  noteProgress();
  return std::nullopt;
}

CURLcode Transfer::applyOptions() {
  const auto& request = request_.request;
  CURLcode result = CURLE_OK;
  const auto set = [&](CURLoption option, auto value) { setOption(result, option, value); };
  set(CURLOPT_PRIVATE, this);
  set(CURLOPT_ERRORBUFFER, errorBuffer_.data());
  set(CURLOPT_URL, request.url().c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  // No proxy from the environment: requests go where the URL and the routing say, nowhere else.
  set(CURLOPT_PROXY, "");
  set(CURLOPT_SSL_VERIFYPEER, request_.verifiesServerTrust ? 1L : 0L);
  set(CURLOPT_SSL_VERIFYHOST, request_.verifiesServerTrust ? 2L : 0L);
  // Trust comes from the routing's store, parsed once and set on each TLS context, rather than
  // from a bundle the transport would parse again for every connection.
  set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
  set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  set(CURLOPT_SSL_CTX_FUNCTION, &Transfer::onTLSContext);
  set(CURLOPT_SSL_CTX_DATA, this);
  // The transport's own store cache would put the first connection's store back on later ones.
  set(CURLOPT_CA_CACHE_TIMEOUT, 0L);
  // A resumed TLS session skips verification: one verified under an earlier trust must not count.
  set(CURLOPT_SSL_SESSIONID_CACHE, 0L);
  if (connectTo_.get() != nullptr) set(CURLOPT_CONNECT_TO, connectTo_.get());
  set(CURLOPT_HTTPHEADER, headerLines_.get());
  // Decoding is turned on only when the caller asked for an encoding; its own field is sent as is.
  if (request.allHTTPHeaderFields().contains("Accept-Encoding")) set(CURLOPT_ACCEPT_ENCODING, "");
  // Zero means no limit on the whole transfer.
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(0, request_.resourceTimeout.count())));
  set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  set(CURLOPT_HEADERDATA, this);
  set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  set(CURLOPT_WRITEDATA, this);
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
  set(CURLOPT_XFERINFODATA, this);
  applyMethodAndBody(result);
  return result;
}

void Transfer::applyMethodAndBody(CURLcode& result) {
  const auto& method = request_.request.httpMethod();
  const auto& body = request_.request.httpBody();
  if (method == "HEAD") {
    setOption(result, CURLOPT_NOBODY, 1L);
  } else if (!body) {
    // A custom method without post fields sends no body and so no Content-Length, even for POST.
    if (method == "GET") {
      setOption(result, CURLOPT_HTTPGET, 1L);
    } else {
      setOption(result, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
  } else {
    setOption(result, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    setOption(result, CURLOPT_POSTFIELDS,
              body->empty() ? kEmptyBody : reinterpret_cast<const char*>(body->data()));
    if (method != "POST") setOption(result, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

std::chrono::steady_clock::time_point Transfer::idleDeadline() const {
  const auto limit = request_.request.timeoutInterval();
  if (limit.count() <= 0) return std::chrono::steady_clock::time_point::max();
  return lastProgress_ + limit;
}

void Transfer::finish(CURLcode result) {
  if (result != CURLE_OK) {
    fail(CurlErrorMapping::urlError(result, errorBuffer_.data()));
    return;
  }
  deliverResponse();
  events_->didFinishLoading();
}

void Transfer::fail(const Error& error) { events_->didFailWithError(error); }

std::size_t Transfer::onHeader(char* buffer, std::size_t size, std::size_t count, void* transfer) {
  auto& self = *static_cast<Transfer*>(transfer);
  self.noteProgress();
  self.receiveHeaderLine(std::string_view(buffer, size * count));
  return size * count;
}

std::size_t Transfer::onBody(char* buffer, std::size_t size, std::size_t count, void* transfer) {
  auto& self = *static_cast<Transfer*>(transfer);
  self.noteProgress();
  self.deliverResponse();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(buffer);
  // Anything but the full count stops the transfer: the task has ended or could not keep the data.
  return self.events_->offerData(Data(bytes, bytes + size * count)) ? size * count : CURL_WRITEFUNC_ERROR;
}

CURLcode Transfer::onTLSContext(CURL*, void* tlsContext, void* transfer) {
  static_cast<Transfer*>(transfer)->routing_->trust->installInto(tlsContext);
  return CURLE_OK;
}

int Transfer::onProgress(void* transfer, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto& self = *static_cast<Transfer*>(transfer);
  if (downloaded != self.downloaded_ || uploaded != self.uploaded_) {
    self.downloaded_ = downloaded;
    self.uploaded_ = uploaded;
    self.noteProgress();
  }
  return 0;
}

void Transfer::receiveHeaderLine(std::string_view rawLine) {
  if (responseDelivered_) return;  // trailers of a chunked body
  if (rawLine.starts_with("HTTP/")) {
    // A new status line: an interim reply's fields do not belong to the final one.
    receivedFields_ = HTTPHeaderFields();
    lastFieldName_.clear();
    return;
  }
  const auto line = withoutLineEnd(rawLine);
  if (line.empty()) {
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) deliverResponse();
    return;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !lastFieldName_.empty()) {
    receivedFields_.continueValue(lastFieldName_, HeaderFieldText::trimmed(line));
    return;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return;
  lastFieldName_ = std::string(HeaderFieldText::trimmed(line.substr(0, colon)));
  receivedFields_.add(lastFieldName_, HeaderFieldText::trimmed(line.substr(colon + 1)));
}

void Transfer::deliverResponse() {
  if (responseDelivered_) return;
  long status = 0;
  curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
  if (status <= 0) return;
  responseDelivered_ = true;
  events_->didReceiveResponse(
      HTTPURLResponse(request_.request.url(), static_cast<int>(status), receivedFields_),
      URLCacheStoragePolicy::allowed);
}

}  // namespace platform::net
