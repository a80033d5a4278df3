#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/auth/EvaluationReply.h"
#include "platform/device/DeviceSettings.h"

namespace platform::auth {

// Whose prompt a check is: the system shows it over the one that asked.
enum class Asker { app, notification };

// The system's authentication prompt while it waits for the owner. Evaluations that the device
// profile leaves unanswered wait here until a test or the device shell answers the one in front of
// the person: the expanded notification's, whose prompt stands over whatever shows; else the app's,
// only while the app is not in the background. A check of the app waits out of sight while the app
// is away, and is in front again at its return. Of one asker's, the oldest is in front. Safe from
// any thread.
class OwnerCheckPrompt {
 public:
  static OwnerCheckPrompt& shared();

  // While it lives, the checks asked on this thread are the expanded notification's: the system
  // runs its extension within the person's tap. Every other check is the app's.
  class AskingForNotification {
   public:
    AskingForNotification();
    ~AskingForNotification();
    AskingForNotification(const AskingForNotification&) = delete;
    AskingForNotification& operator=(const AskingForNotification&) = delete;

   private:
    std::thread::id outer_;
  };

  void show(std::string localizedReason, EvaluationReply::Reply reply);
  // A check is in front of the person.
  bool isShowing() const;
  // The reason the check in front gave, and whose it is.
  std::optional<std::string> shownReason() const;
  std::optional<Asker> shownAsker() const;
  // A check waits, in front or not.
  bool isWaiting() const;
  // Answers the check in front; false when none is.
  bool answer(device::OwnerCheckAnswer answer);
  // Drops every waiting evaluation without a reply.
  void reset();

 private:
  struct Waiting {
    std::string localizedReason;
    Asker asker;
    EvaluationReply::Reply reply;
  };

  // The check in front, or the end; under mutex_.
  std::deque<Waiting>::const_iterator inFront() const;

  mutable std::mutex mutex_;
  std::deque<Waiting> waiting_;
  // The thread the system runs the notification's extension on, while it does.
  std::thread::id askingForNotification_;
};

}  // namespace platform::auth
