#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceSettings.h"
#include "platform/foundation/Error.h"
#include "platform/speech/SpeechRecognitionRequest.h"

namespace platform::speech {

using AuthorizationStatus = device::PermissionStatus;

struct SpeechRecognitionResult {
  std::string formattedString;
  bool isFinal = false;
};

using ResultHandler =
    std::function<void(std::optional<SpeechRecognitionResult> result, std::optional<Error> error)>;

// A running recognition of one request; its handler runs on the main queue until it is cancelled.
class SpeechRecognitionTask : public std::enable_shared_from_this<SpeechRecognitionTask> {
 public:
  SpeechRecognitionTask(std::shared_ptr<SpeechAudioBufferRecognitionRequest> request, ResultHandler handler)
      : request_(std::move(request)), handler_(std::move(handler)) {}

  void cancel();
  bool isCancelled() const;
  // Heard only while running with a request that is open and has had audio.
  bool hears() const;
  // Whether its request has had audio, whether or not it still runs.
  bool heardAudio() const;
  // The handler gets it on the main queue, unless the task was cancelled by then; `sentEarlier`: it
  // was sent before any cancel, and arrives all the same, as the platform's results under way do.
  void deliver(std::optional<SpeechRecognitionResult> result, std::optional<Error> error,
               bool sentEarlier = false);

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  std::shared_ptr<SpeechAudioBufferRecognitionRequest> request_;
  ResultHandler handler_;
};

// A recogniser for one locale. What the user "says" is injected with `speak`, which reaches the
// running tasks that hear (see SpeechRecognitionTask::hears) while the app is not in the background.
class SpeechRecognizer {
 public:
  static AuthorizationStatus authorizationStatus();
  // The answer comes on a background queue.
  static void requestAuthorization(std::function<void(AuthorizationStatus)> handler);
  // None when the device has no recogniser for its locale.
  static std::shared_ptr<SpeechRecognizer> make(const std::string& localeIdentifier);

  bool isAvailable() const;
  std::shared_ptr<SpeechRecognitionTask> recognitionTask(std::shared_ptr<SpeechAudioBufferRecognitionRequest> request,
                                                         ResultHandler handler);

  // A partial or final transcript for every task that hears; false when none does.
  static bool speak(const std::string& text, bool isFinal);
  // A transcript the recogniser sent before its task was cancelled, arriving only now: every task
  // whose request had audio gets it, cancelled ones too; false when none had any.
  static bool speakSentBeforeCancel(const std::string& text, bool isFinal);
  // An error for every task that hears.
  static bool fail(const Error& error);
  // Forgets every task, for tests.
  static void reset();
};

}  // namespace platform::speech
