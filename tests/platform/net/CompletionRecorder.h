#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLSession.h"

namespace nettest {

// Records what a data completion received, how often and where it ran; read from the test thread.
class CompletionRecorder {
 public:
  struct Outcome {
    std::optional<platform::Data> data;
    std::optional<platform::net::HTTPURLResponse> response;
    std::optional<platform::Error> error;
    bool ranOnMainThread = false;
    bool ranOnSessionQueue = false;
  };

  explicit CompletionRecorder(std::shared_ptr<platform::DispatchQueue> sessionQueue);

  platform::net::URLSession::DataCompletion completion() const;
  int calls() const;
  bool done() const { return calls() > 0; }
  // What the first call received.
  Outcome outcome() const;
  std::string body() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace nettest
