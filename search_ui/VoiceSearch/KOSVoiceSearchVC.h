#pragma once

#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/foundation/Timer.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/VoiceSearch/SpeechStatus.h"

namespace searchkit {

class KOSActivityIndicatorView;
class SearchQueryViewController;

// Listens to the user, mirrors the transcription into the query bar and hands it over as the
// query at the final result or after 1.5 seconds without a new partial one, then closes. It listens
// only while in front: a cover or the app going away stops the recording and the silence's wait,
// and listening starts anew once the screen shows again. Main queue only, but for the audio tap,
// which only feeds the request.
class KOSVoiceSearchVC : public KSViewController {
 public:
  static constexpr double kSilenceSeconds = 1.5;
  // Voice screens are made from this system version on.
  static constexpr int kMinimumSystem = 10;
  static constexpr const char* kCloseButtonIdentifier = "voiceSearchClose";
  static constexpr const char* kMicrophoneButtonIdentifier = "voiceSearchMicrophone";

  KOSVoiceSearchVC();
  ~KOSVoiceSearchVC() override;

  static std::shared_ptr<KOSVoiceSearchVC> vcInstanceFromStoryboard() { return std::make_shared<KOSVoiceSearchVC>(); }

  std::shared_ptr<platform::ui::TextField> textDisplay;
  std::shared_ptr<platform::ui::Button> closeButton;
  std::shared_ptr<platform::ui::Button> microphoneButton;
  std::shared_ptr<KOSActivityIndicatorView> KOSActivityIndicator;
  SpeechStatus status = SpeechStatus::unavailable;
  std::shared_ptr<SearchQueryViewController> parentVC;
  bool changeParentNavTintColor = true;

  // The request the current recording feeds; a new one for each recording.
  const std::shared_ptr<platform::speech::SpeechAudioBufferRecognitionRequest>& request() const { return request_; }
  const std::shared_ptr<platform::speech::SpeechRecognitionTask>& recognitionTask() const { return recognitionTask_; }
  const std::shared_ptr<platform::Timer>& detectTimer() const { return detectTimer_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void frontDidChange(bool inFront) override;

  void closeButtonPressed();
  void checkPermissionForSpeechRecognizer();
  void alertForGrandingPremission();
  void setStatusBarDark();
  void cancelRecording();
  void microphonePressed();
  void restartSpeechTimer();
  void stopTimerAndPerformSearch();
  void searchDetectedText();
  void startVoiceRecording();

 private:
  void recognized(const std::optional<platform::speech::SpeechRecognitionResult>& result,
                  const std::optional<platform::Error>& error);
  void showInBar(const std::string& text);

  platform::audio::AudioEngine audioEngine_;
  std::shared_ptr<platform::speech::SpeechRecognizer> speechRecognizer_;
  std::shared_ptr<platform::speech::SpeechAudioBufferRecognitionRequest> request_;
  std::shared_ptr<platform::speech::SpeechRecognitionTask> recognitionTask_;
  std::shared_ptr<platform::Timer> detectTimer_;
};

}  // namespace searchkit
