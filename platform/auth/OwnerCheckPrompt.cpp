/*
 * Queues unanswered owner checks and works out on demand which one is in front. The queue and the
 * thread marker share one mutex. Nothing stores the front check, so it changes by itself when the
 * application state does.
 */
#include "platform/auth/OwnerCheckPrompt.h"

#include <algorithm>
#include <utility>

#include "platform/ui/Application.h"

namespace platform::auth {

OwnerCheckPrompt& OwnerCheckPrompt::shared() {
  static OwnerCheckPrompt prompt;
  return prompt;
}

OwnerCheckPrompt::AskingForNotification::AskingForNotification() {
  auto& prompt = shared();
  std::lock_guard lock(prompt.mutex_);
  // The previous marker is kept and put back on destruction, so nested scopes must end in reverse
  // order.
  outer_ = std::exchange(prompt.askingForNotification_, std::this_thread::get_id());
}

OwnerCheckPrompt::AskingForNotification::~AskingForNotification() {
  auto& prompt = shared();
  std::lock_guard lock(prompt.mutex_);
  prompt.askingForNotification_ = outer_;
}

void OwnerCheckPrompt::show(std::string localizedReason, EvaluationReply::Reply reply) {
  std::lock_guard lock(mutex_);
  const auto asker = askingForNotification_ == std::this_thread::get_id() ? Asker::notification : Asker::app;
  waiting_.push_back({std::move(localizedReason), asker, std::move(reply)});
}

// The end means nothing is in front, though checks may still wait. With an app check queued first
// and a notification check second, the second is returned; once it is answered, the app's follows
// unless the app is in the background.
std::deque<OwnerCheckPrompt::Waiting>::const_iterator OwnerCheckPrompt::inFront() const {
  const auto asked = [this](Asker asker) {
    return std::find_if(waiting_.begin(), waiting_.end(),
                        [asker](const Waiting& each) { return each.asker == asker; });
  };
  if (const auto notification = asked(Asker::notification); notification != waiting_.end())
    return notification;
  if (ui::Application::shared().applicationState() == ui::ApplicationState::background) return waiting_.end();
  return asked(Asker::app);
}

bool OwnerCheckPrompt::isShowing() const {
  std::lock_guard lock(mutex_);
  return inFront() != waiting_.end();
}

std::optional<std::string> OwnerCheckPrompt::shownReason() const {
  std::lock_guard lock(mutex_);
  const auto shown = inFront();
  if (shown == waiting_.end()) return std::nullopt;
  return shown->localizedReason;
}

std::optional<Asker> OwnerCheckPrompt::shownAsker() const {
  std::lock_guard lock(mutex_);
  const auto shown = inFront();
  if (shown == waiting_.end()) return std::nullopt;
  return shown->asker;
}

bool OwnerCheckPrompt::isWaiting() const {
  std::lock_guard lock(mutex_);
  return !waiting_.empty();
}

bool OwnerCheckPrompt::answer(device::OwnerCheckAnswer answer) {
  // Moved out under the lock and delivered after it is released, so handing over the reply does
  // not hold up other users of the prompt.
  EvaluationReply::Reply reply;
  {
    std::lock_guard lock(mutex_);
    const auto shown = inFront();
    if (shown == waiting_.end()) return false;
    // Rebuilds a mutable iterator from the offset, since the reply cannot be moved out through a
    // const one.
    const auto answered = waiting_.begin() + (shown - waiting_.cbegin());
    reply = std::move(answered->reply);
    waiting_.erase(answered);
  }
  EvaluationReply::deliver(std::move(reply), answer);
  return true;
}

void OwnerCheckPrompt::reset() {
  // Declared outside the locked block so that the dropped replies are destroyed after unlocking; a
  // destructor that calls back into the prompt would otherwise deadlock.
  std::deque<Waiting> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(waiting_);
    askingForNotification_ = {};
  }
}

}  // namespace platform::auth
