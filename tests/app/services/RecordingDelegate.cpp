/*
 * Supplies tokens to the request layer and logs the failures it reports. Token questions go to
 * KPassgate, or are answered with neither token nor error from a global queue. The flags are read
 * and the logs written under one mutex, while callbacks run outside it.
 */
#include "tests/app/services/RecordingDelegate.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/passgate/KPassgate.h"

namespace servicestest {

void RecordingDelegate::getOAuthToken(const std::optional<std::string>& kuid, TokenCompletion onCompletion) {
  bool answerNothing = false;
  {
    std::lock_guard lock(mutex_);
    answerNothing = answerNothing_;
  }
  if (answerNothing) {
    platform::DispatchQueue::global()->async([onCompletion] { onCompletion(std::nullopt, std::nullopt); });
    return;
  }
  platform::passgate::KPassgate::getOAuth2TokenForKUID(kuid, std::move(onCompletion));
}

void RecordingDelegate::getOAuthToken(TokenCompletion onCompletion) {
  getOAuthToken(std::nullopt, std::move(onCompletion));
}

void RecordingDelegate::authenticationFailed(const std::optional<platform::Error>& error,
                                             const std::optional<std::string>& kuid, SessionVerdict onVerdict) {
  bool sessionLives = false;
  {
    std::lock_guard lock(mutex_);
    failures_.push_back({error, kuid, platform::DispatchQueue::isMainThread()});
    events_.push_back("failed");
    sessionLives = sessionLives_;
  }
  // Called after the lock is released: the mutex is not recursive, so a verdict that called
  // record() or events() would otherwise block itself. True means the session has ended.
  if (onVerdict) onVerdict(!sessionLives);
}

void RecordingDelegate::record(const std::string& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

std::vector<std::string> RecordingDelegate::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<RecordingDelegate::Failure> RecordingDelegate::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

}  // namespace servicestest
