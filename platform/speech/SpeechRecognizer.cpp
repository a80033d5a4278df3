/*
 * Stands in for the platform's speech recogniser: transcripts and errors are injected by a caller
 * instead of being worked out from audio. recognitionTask enters each task in a process-wide list;
 * speak, speakSentBeforeCancel and fail pick tasks from it and hand each one its result through
 * deliver, which hops to the main queue. The list has its own mutex and each task another, and the
 * list's is taken first where both are held.
 */
#include "platform/speech/SpeechRecognizer.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"

namespace platform::speech {
namespace {

struct Tasks {
  std::mutex mutex;
  // Weak, so the list keeps no task alive: a task its owner drops stops receiving results.
  std::vector<std::weak_ptr<SpeechRecognitionTask>> running;
};

Tasks& tasks() {
  static Tasks registry;
  return registry;
}

// Returns strong pointers, so the chosen tasks outlive the lock and can be delivered to after it
// is released.
std::vector<std::shared_ptr<SpeechRecognitionTask>> tasksWhere(bool (SpeechRecognitionTask::*wanted)() const) {
  std::vector<std::shared_ptr<SpeechRecognitionTask>> chosen;
  std::lock_guard lock(tasks().mutex);
  for (const auto& weak : tasks().running) {
    if (const auto task = weak.lock(); task && ((*task).*wanted)()) chosen.push_back(task);
  }
  return chosen;
}

std::vector<std::shared_ptr<SpeechRecognitionTask>> hearingTasks() {
  // The phone interrupts the microphone of an app in the background until it comes back.
  if (ui::Application::shared().applicationState() == ui::ApplicationState::background) return {};
  return tasksWhere(&SpeechRecognitionTask::hears);
}

}  // namespace

void SpeechRecognitionTask::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
}

bool SpeechRecognitionTask::isCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

// Three separate locked reads, not one snapshot: a cancel may land right after, which deliver's
// own check on the main queue still catches.
bool SpeechRecognitionTask::hears() const { return !isCancelled() && !request_->isEnded() && heardAudio(); }

bool SpeechRecognitionTask::heardAudio() const { return request_->buffersAppended() > 0; }

void SpeechRecognitionTask::deliver(std::optional<SpeechRecognitionResult> result, std::optional<Error> error,
                                    bool sentEarlier) {
  DispatchQueue::main()->async([weak = weak_from_this(), result = std::move(result), error = std::move(error),
                                sentEarlier] {
    const auto self = weak.lock();
    // Cancellation is checked when the block runs, not when it is queued, so a cancel made in
    // between drops the result.
    if (self && (sentEarlier || !self->isCancelled())) self->handler_(result, error);
  });
}

AuthorizationStatus SpeechRecognizer::authorizationStatus() {
  return device::DeviceProfile::current().speechRecognition.status;
}

void SpeechRecognizer::requestAuthorization(std::function<void(AuthorizationStatus)> handler) {
  // Asked for even without a handler, which only decides whether the answer is reported.
  const auto status = device::DeviceProfile::requestPermission(&device::DeviceSettings::speechRecognition);
  if (!handler) return;
  DispatchQueue::global()->async([handler = std::move(handler), status] { handler(status); });
}

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::make(const std::string&) {
  if (!device::DeviceProfile::current().hasSpeechRecognizer) return nullptr;
  return std::make_shared<SpeechRecognizer>();
}

bool SpeechRecognizer::isAvailable() const { return device::DeviceProfile::current().speechRecognitionAvailable; }

std::shared_ptr<SpeechRecognitionTask> SpeechRecognizer::recognitionTask(
    std::shared_ptr<SpeechAudioBufferRecognitionRequest> request, ResultHandler handler) {
  auto task = std::make_shared<SpeechRecognitionTask>(std::move(request), std::move(handler));
  std::lock_guard lock(tasks().mutex);
  // Sweeps out dead tasks as each new one arrives, so finished recognitions do not pile up in the
  // list.
  std::erase_if(tasks().running, [](const auto& weak) { return weak.expired(); });
  tasks().running.push_back(task);
  return task;
}

bool SpeechRecognizer::speak(const std::string& text, bool isFinal) {
  const auto hearing = hearingTasks();
  for (const auto& task : hearing) task->deliver(SpeechRecognitionResult{text, isFinal}, std::nullopt);
  return !hearing.empty();
}

bool SpeechRecognizer::speakSentBeforeCancel(const std::string& text, bool isFinal) {
  // Neither the background state nor an ended request matters here, unlike in speak.
  const auto heard = tasksWhere(&SpeechRecognitionTask::heardAudio);
  for (const auto& task : heard) task->deliver(SpeechRecognitionResult{text, isFinal}, std::nullopt, true);
  return !heard.empty();
}

bool SpeechRecognizer::fail(const Error& error) {
  const auto hearing = hearingTasks();
  for (const auto& task : hearing) task->deliver(std::nullopt, error);
  return !hearing.empty();
}

void SpeechRecognizer::reset() {
  // Tasks leave the list but are not cancelled, so results already queued may still arrive.
  std::lock_guard lock(tasks().mutex);
  tasks().running.clear();
}

}  // namespace platform::speech
