#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "platform/auth/EvaluationReply.h"
#include "platform/device/DeviceSettings.h"

namespace platform::auth {

// The system's authentication prompt while it waits for the owner. Evaluations that the device
// profile leaves unanswered wait here, oldest first, until a test or the device shell answers.
// Safe from any thread.
class OwnerCheckPrompt {
 public:
  static OwnerCheckPrompt& shared();

  void show(std::string localizedReason, EvaluationReply::Reply reply);
  bool isShowing() const;
  // The reason the oldest waiting evaluation gave.
  std::optional<std::string> shownReason() const;
  // Answers the oldest waiting evaluation; false when none waits.
  bool answer(device::OwnerCheckAnswer answer);
  // Drops every waiting evaluation without a reply.
  void reset();

 private:
  struct Waiting {
    std::string localizedReason;
    EvaluationReply::Reply reply;
  };

  mutable std::mutex mutex_;
  std::deque<Waiting> waiting_;
};

}  // namespace platform::auth
