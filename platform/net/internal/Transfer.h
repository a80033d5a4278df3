#pragma once

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Error.h"
#include "platform/net/HTTPHeaderFields.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/internal/CurlStringList.h"
#include "platform/net/internal/TransferRequest.h"

namespace platform::net {

class TaskEvents;

// One request on the network: its transport handle and what it reports to its task. Lives on the
// transfer engine's worker thread only.
class Transfer {
 public:
  using Id = std::uint64_t;

  Transfer(Id id, TransferRequest request, std::shared_ptr<const NetworkRouting::Snapshot> routing,
           std::shared_ptr<TaskEvents> events);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  Id id() const { return id_; }
  CURL* handle() const { return handle_; }

  // Prepares the handle; an error means the request cannot be sent as asked.
  std::optional<Error> configure();
  // When the transfer times out unless it makes progress first.
  std::chrono::steady_clock::time_point idleDeadline() const;

  // Reports how the transfer ended. Called once, after the handle has left the engine.
  void finish(CURLcode result);
  void fail(const Error& error);

 private:
  static std::size_t onHeader(char* buffer, std::size_t size, std::size_t count, void* transfer);
  static std::size_t onBody(char* buffer, std::size_t size, std::size_t count, void* transfer);
  static CURLcode onTLSContext(CURL* handle, void* tlsContext, void* transfer);
  static int onProgress(void* transfer, curl_off_t downloadTotal, curl_off_t downloaded,
                        curl_off_t uploadTotal, curl_off_t uploaded);

  CURLcode applyOptions();
  void applyMethodAndBody(CURLcode& result);
  // Sets one option unless an earlier one was refused; `result` keeps the first refusal.
  template <class Value>
  void setOption(CURLcode& result, CURLoption option, Value value) {
    if (result == CURLE_OK) result = curl_easy_setopt(handle_, option, value);
  }
  void receiveHeaderLine(std::string_view line);
  void deliverResponse();
  void noteProgress() { lastProgress_ = std::chrono::steady_clock::now(); }

  const Id id_;
  const TransferRequest request_;
  const std::shared_ptr<const NetworkRouting::Snapshot> routing_;
  const std::shared_ptr<TaskEvents> events_;

  CURL* handle_ = nullptr;
  CurlStringList headerLines_;
  CurlStringList connectTo_;
  std::array<char, CURL_ERROR_SIZE> errorBuffer_{};

  HTTPHeaderFields receivedFields_;
  std::string lastFieldName_;
  bool responseDelivered_ = false;
  curl_off_t downloaded_ = 0;
  curl_off_t uploaded_ = 0;
  std::chrono::steady_clock::time_point lastProgress_ = std::chrono::steady_clock::now();
};

}  // namespace platform::net
