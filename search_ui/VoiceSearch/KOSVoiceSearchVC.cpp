/*
 * Runs one spoken search, from the permission check to the dispatched query. Unless permission is
 * refused, loading the view starts a recording whose audio tap feeds a recognition request.
 * Results come back through recognized(), which shows the text and then either searches at once or
 * waits out a silence. Searching ends in closing, and closing stops the recording and the timer.
 * status decides what the microphone button and a return to the front do, so it must be kept in
 * step with the recording. With a parentVC the query goes through its bar, without one through the
 * shared QueryVC fields.
 */
#include "search_ui/VoiceSearch/KOSVoiceSearchVC.h"

#include <chrono>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSession.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Utils/ButtonExtensions.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace speech = platform::speech;
using QueryVC = SearchResultsViewModel::QueryVC;

// installTap() and removeTap() must name the same bus, or the tap stays in place after a stop.
constexpr int kTapBus = 0;
constexpr std::uint32_t kTapBufferSize = 1024;
constexpr const char* kVoiceCloseImage = "searchsdk-close";
constexpr const char* kVoiceMicrophoneImage = "searchsdk-mic";
constexpr const char* kAlertTitle = "Enable Voice Search";
constexpr const char* kAlertMessage =
    "Ori Search needs access to Microphone and Speech Recognition for Voice Search. To allow, tap on Settings and "
    "enable Microphone and Speech Recognition.";

// A control with the kit's picture, named the way a person taps it.
void showKitPicture(ui::Button& button, const char* image, const char* identifier) {
  button.setImage(ui::Image::named(image, KeloSearchKit::frameworkBundle()));
  button.setAccessibilityIdentifier(identifier);
}

std::shared_ptr<speech::SpeechAudioBufferRecognitionRequest> searchRequest() {
  auto request = std::make_shared<speech::SpeechAudioBufferRecognitionRequest>();
  request->taskHint = speech::TaskHint::search;
  return request;
}

}  // namespace

// request_ is filled here although each recording makes its own: cancelRecording() uses it without
// a null check, even when the screen closes after a refused permission and nothing was recorded.
KOSVoiceSearchVC::KOSVoiceSearchVC()
    : textDisplay(std::make_shared<ui::TextField>(ui::Rect(16, 120, 343, 40))),
      closeButton(std::make_shared<ui::Button>(ui::Rect(319, 40, 40, 40))),
      microphoneButton(std::make_shared<ui::Button>(ui::Rect(157, 380, 60, 60))),
      KOSActivityIndicator(std::make_shared<KOSActivityIndicatorView>(ui::Rect(157, 300, 60, 60))),
      speechRecognizer_(speech::SpeechRecognizer::make("")),
      request_(searchRequest()) {}

// Covers a screen destroyed without closeButtonPressed(). The tap's block holds the request and
// not this object, so it does not keep the screen alive.
KOSVoiceSearchVC::~KOSVoiceSearchVC() { audioEngine_.stop(); }

void KOSVoiceSearchVC::viewDidLoad() {
  KSViewController::viewDidLoad();
  for (const auto& outlet : std::initializer_list<std::shared_ptr<ui::View>>{textDisplay, closeButton, KOSActivityIndicator,
                                                                             microphoneButton}) {
    view()->addSubview(outlet);
  }
  textDisplay->setAccessibilityIdentifier("textDisplay");
  // It only shows what was heard: the query is spoken, never typed here.
  textDisplay->setUserInteractionEnabled(false);
  showKitPicture(*closeButton, kVoiceCloseImage, kCloseButtonIdentifier);
  showKitPicture(*microphoneButton, kVoiceMicrophoneImage, kMicrophoneButtonIdentifier);
  // The object must already be owned by a shared_ptr when its view loads, as
  // vcInstanceFromStoryboard() arranges.
  const auto self = sharedAs<KOSVoiceSearchVC>();
  closeButton->addTarget(self, &KOSVoiceSearchVC::closeButtonPressed, ui::ControlEvent::touchUpInside);
  microphoneButton->addTarget(self, &KOSVoiceSearchVC::microphonePressed, ui::ControlEvent::touchUpInside);
  view()->layer().zPosition = std::numeric_limits<double>::max();
  // status begins as unavailable, and the check below leaves it untouched while both permissions
  // are undecided. Without this line a first use would stop at the unavailable test instead of
  // going on to record.
  status = SpeechStatus::recognizing;
  view()->setBackgroundColor(ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor());
  view()->layer().shadowRadius = 0.1;
  view()->layer().shadowOpacity = 0.5;
  view()->layer().shadowColor = ui::Color::darkGray();
  changeTintColor(*closeButton, ColorConstants::Components::ClearButton::tintColor(), ui::ControlState::normal);
  checkPermissionForSpeechRecognizer();
  if (status == SpeechStatus::unavailable) return;
  KOSActivityIndicator->setHidden(false);
  KOSActivityIndicator->startAnimating();
  startVoiceRecording();
  // The permission check may have left ready; microphonePressed() and frontDidChange() need to see
  // that a recording was started.
  status = SpeechStatus::recognizing;
  setStatusBarDark();
}

void KOSVoiceSearchVC::viewWillAppear(bool animated) {
  KSViewController::viewWillAppear(animated);
  setStatusBarDark();
}

// Going behind cancels the recording but leaves status at recognizing, which is how the return
// knows to start again. After a pause with the microphone button status is ready, so nothing
// restarts. The isRunning() test keeps a recording begun in viewDidLoad() from being started
// twice.
void KOSVoiceSearchVC::frontDidChange(bool inFront) {
  KSViewController::frontDidChange(inFront);
  if (!inFront) {
    // What was heard before waits for no silence: only what is said once back is searched.
    if (detectTimer_) detectTimer_->invalidate();
    detectTimer_.reset();
    if (audioEngine_.isRunning()) cancelRecording();
  } else if (status == SpeechStatus::recognizing && !audioEngine_.isRunning()) {
    startVoiceRecording();
  }
}

// Speech recognition is checked before the microphone. Its refusal returns at once, so two
// refusals raise one alert and a granted microphone cannot turn unavailable back into ready. An
// undecided permission is asked for without waiting for the answer.
void KOSVoiceSearchVC::checkPermissionForSpeechRecognizer() {
  switch (speech::SpeechRecognizer::authorizationStatus()) {
    case speech::AuthorizationStatus::denied:
    case speech::AuthorizationStatus::restricted:
      status = SpeechStatus::unavailable;
      alertForGrandingPremission();
      return;
    case speech::AuthorizationStatus::authorized:
      status = SpeechStatus::ready;
      break;
    case speech::AuthorizationStatus::notDetermined:
      speech::SpeechRecognizer::requestAuthorization([weak = weak_from_this()](speech::AuthorizationStatus answer) {
        // status belongs to the main queue, and the screen may be gone by the time the user
        // answers, hence the hop and the weak pointer.
        platform::DispatchQueue::main()->async([weak, answer] {
          const auto self = std::dynamic_pointer_cast<KOSVoiceSearchVC>(weak.lock());
          if (!self) return;
          // A granted answer leaves recognizing alone: turned to ready, the next microphone tap
          // would start a second recording instead of stopping the first.
          if (answer != speech::AuthorizationStatus::authorized) {
            self->status = SpeechStatus::unavailable;
          } else if (self->status != SpeechStatus::recognizing) {
            self->status = SpeechStatus::ready;
          }
        });
      });
      break;
  }
  switch (platform::audio::AudioSession::sharedInstance().recordPermission()) {
    case platform::audio::RecordPermission::denied:
      status = SpeechStatus::unavailable;
      alertForGrandingPremission();
      break;
    case platform::audio::RecordPermission::undetermined:
      platform::audio::AudioSession::sharedInstance().requestRecordPermission([](bool) {});
      break;
    case platform::audio::RecordPermission::granted:
      status = SpeechStatus::ready;
      break;
  }
}

void KOSVoiceSearchVC::alertForGrandingPremission() {
  auto alert = ui::AlertController::make(kAlertTitle, kAlertMessage, ui::AlertControllerStyle::alert);
  // Cancel gives the focus back to the parent's bar, the step closeButtonPressed() leaves out
  // while status is unavailable.
  alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel, [weak = weak_from_this()](ui::AlertAction&) {
    const auto self = std::dynamic_pointer_cast<KOSVoiceSearchVC>(weak.lock());
    if (self && self->parentVC) self->parentVC->searchbar()->becomeFirstResponder();
  }));
  alert->addAction(ui::AlertAction::make("Settings", ui::AlertActionStyle::standard, [](ui::AlertAction&) {
    if (const auto settings = platform::URL::make(ui::Application::kOpenSettingsURLString)) {
      ui::Application::shared().open(*settings, nlohmann::json::object());
    }
  }));
  // The root view controller presents the alert, because this screen is not yet shown when
  // viewDidLoad() asks for it. parentVC is the fallback; with neither, no alert appears.
  std::shared_ptr<ui::ViewController> presenter;
  if (const auto window = ui::Application::shared().keyWindow()) presenter = window->rootViewController();
  if (!presenter) presenter = parentVC;
  if (presenter) presenter->present(alert, true);
}

void KOSVoiceSearchVC::setStatusBarDark() { setIsLightStatusBar(false); }

// Two calls need a cancelRecording() between them, since each installs a tap on the same bus. The
// request is replaced first so that the tap and the recognition task share the new one, and the
// tap is in place before the engine starts.
void KOSVoiceSearchVC::startVoiceRecording() {
  setStatusBarDark();
  // Each recording feeds a request of its own: an ended one hears nothing more.
  request_ = searchRequest();
  audioEngine_.installTap(kTapBus, kTapBufferSize, audioEngine_.inputOutputFormat(kTapBus),
                          [request = request_](const platform::audio::AudioPCMBuffer& buffer) { request->append(buffer); });
  audioEngine_.prepare();
  audioEngine_.start();
  const auto probe = speech::SpeechRecognizer::make("");
  if (!probe || !probe->isAvailable()) return;
  auto& session = platform::audio::AudioSession::sharedInstance();
  session.setCategory("record");
  session.setMode("measurement");
  session.setActive(true, true);
  // Without a recogniser the task is null, which cancelRecording() allows for.
  recognitionTask_ = speechRecognizer_
                         ? speechRecognizer_->recognitionTask(
                               request_,
                               [weak = weak_from_this()](std::optional<speech::SpeechRecognitionResult> result,
                                                         std::optional<platform::Error> error) {
                                 if (const auto self = std::dynamic_pointer_cast<KOSVoiceSearchVC>(weak.lock())) {
                                   self->recognized(result, error);
                                 }
                               })
                         : nullptr;
}

void KOSVoiceSearchVC::recognized(const std::optional<speech::SpeechRecognitionResult>& result,
                                  const std::optional<platform::Error>& error) {
  // Heard as something came over the screen: it was not said to it.
  if (!isInFront()) return;
  // An error or a missing result closes without searching, even if partial text is already on
  // display.
  if (error || !result) {
    closeButtonPressed();
    return;
  }
  // The field and the bar are filled before any search, because searchDetectedText() takes the
  // query from them.
  textDisplay->setText(result->formattedString);
  showInBar(result->formattedString);
  if (result->isFinal) {
    stopTimerAndPerformSearch();
  } else {
    restartSpeechTimer();
  }
}

void KOSVoiceSearchVC::showInBar(const std::string& text) {
  if (!parentVC) return;
  const auto& bar = parentVC->searchbar();
  bar->setText(text);
  QueryVC::suggestionPageSearchText = text;
  // The right view changes only when its mode no longer suits the text, so a run of partial
  // results does not set it up again each time.
  if (text.empty() && bar->currentRightViewMode == RightViewType::clearButton) {
    bar->addVoiceSearchButton();
  } else if (!text.empty() && bar->currentRightViewMode == RightViewType::voiceSearch) {
    bar->configureRightView();
  }
}

// Every partial result replaces the one-shot timer of 1.5 * 1000 = 1500 ms. With partial results
// at 0 s and 1 s the search runs at 2.5 s; without the invalidation the first timer would fire at
// 1.5 s.
void KOSVoiceSearchVC::restartSpeechTimer() {
  if (detectTimer_) detectTimer_->invalidate();
  detectTimer_ = platform::Timer::scheduledTimer(
      std::chrono::milliseconds(static_cast<int>(kSilenceSeconds * 1000)), false,
      [weak = weak_from_this()](platform::Timer&) {
        if (const auto self = std::dynamic_pointer_cast<KOSVoiceSearchVC>(weak.lock())) self->stopTimerAndPerformSearch();
      });
}

// The search has already closed the screen when the second close runs. By then
// changeParentNavTintColor is false, so the parent is not refreshed again.
void KOSVoiceSearchVC::stopTimerAndPerformSearch() {
  searchDetectedText();
  closeButtonPressed();
}

void KOSVoiceSearchVC::searchDetectedText() {
  if (parentVC) {
    parentVC->shouldReturn(*parentVC->searchbar());
  } else {
    // Without a parent there is no bar to submit, so the shared query state is set directly. The
    // mention flag and the KUID are reset so that nothing from an earlier suggestion goes along
    // with the spoken text.
    QueryVC::suggestionPageSearchText = textDisplay->text();
    QueryVC::isAtMensionSelected = false;
    QueryVC::suggestionKUID = -1;
    SearchQueryViewController::dispatchNewQuery();
  }
  closeButtonPressed();
}

// Reached from the button, from a failed recognition and after a search. changeParentNavTintColor
// works as a once-only latch: the parent's refresh and focus happen on the first call, while
// stopping the recording and the timer can be repeated.
void KOSVoiceSearchVC::closeButtonPressed() {
  if (changeParentNavTintColor && parentVC) {
    parentVC->viewWillAppear(false);
    if (status != SpeechStatus::unavailable) parentVC->searchbar()->becomeFirstResponder();
  }
  // Silence or the recogniser's end closes the screen too, under whatever came over it meanwhile.
  dismissItself(false);
  cancelRecording();
  if (detectTimer_) detectTimer_->invalidate();
  detectTimer_.reset();
  changeParentNavTintColor = false;
}

// Leaves status to the caller: a pause sets ready, while a cover keeps recognizing so that
// listening resumes. Removing the tap frees the bus for the next startVoiceRecording().
void KOSVoiceSearchVC::cancelRecording() {
  audioEngine_.stop();
  request_->endAudio();
  audioEngine_.removeTap(kTapBus);
  if (recognitionTask_) recognitionTask_->cancel();
}

void KOSVoiceSearchVC::microphonePressed() {
  switch (status) {
    case SpeechStatus::recognizing:
      cancelRecording();
      status = SpeechStatus::ready;
      break;
    case SpeechStatus::unavailable:
      break;
    case SpeechStatus::ready:
      startVoiceRecording();
      status = SpeechStatus::recognizing;
      break;
  }
}

}  // namespace searchkit
