/*
 * Feeds made-up transcripts to a speech recogniser and checks when they get through. Audio runs
 * from the engine's tap into the request, and speak() offers a text to the running task, returning
 * false when nothing can hear it. An accepted text reaches the task's handler through the main
 * queue, so tests pump that queue before reading what was heard. The device profile, application
 * and recogniser state are shared by the whole process, and the fixture resets them when a test
 * ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSession.h"
#include "platform/device/DeviceProfile.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/ui/Application.h"
#include "tests/support/PlatformFixture.h"

namespace {

using platform::audio::AudioEngine;
using platform::audio::AudioPCMBuffer;
using platform::device::DeviceProfile;
using platform::device::DeviceSettings;
using platform::device::PermissionStatus;
using platform::speech::SpeechAudioBufferRecognitionRequest;
using platform::speech::SpeechRecognitionResult;
using platform::speech::SpeechRecognizer;

// A recogniser listening to a started engine whose tap feeds the request.
class SpeechRecognition : public testsupport::PlatformFixture {
 protected:
  // The engine is left stopped here, so that each test decides when sound begins to flow.
  SpeechRecognition() {
    DeviceProfile::reset();
    // The tap holds its own shared pointer to the request and does not reach through the fixture.
    engine.installTap(0, 1024, engine.inputOutputFormat(0), [request = request](const AudioPCMBuffer& buffer) {
      request->append(buffer);
    });
    task = recognizer->recognitionTask(request, [this](std::optional<SpeechRecognitionResult> result,
                                                        std::optional<platform::Error> error) {
      // Each result replaces the one before, and the suffix lets a test tell a final result from a
      // partial one with the same text.
      if (result) heard = result->formattedString + (result->isFinal ? " (final)" : "");
      if (error) heard = "error";
    });
  }
  ~SpeechRecognition() override {
    // The engine stops first, so that the tap is not feeding audio while the shared state is
    // reset.
    engine.stop();
    platform::ui::Application::shared().reset();
    SpeechRecognizer::reset();
    // The next fixture makes its recogniser in a member initialiser, before its constructor body
    // can reset the profile. A profile left without a recogniser could make that come out null.
    DeviceProfile::reset();
  }

  std::shared_ptr<SpeechAudioBufferRecognitionRequest> request = std::make_shared<SpeechAudioBufferRecognitionRequest>();
  AudioEngine engine;
  std::shared_ptr<SpeechRecognizer> recognizer = SpeechRecognizer::make("en_GB");
  std::shared_ptr<platform::speech::SpeechRecognitionTask> task;
  std::string heard;
};

TEST_F(SpeechRecognition, ATranscriptReachesARunningTaskFedByAStartedEngineOnTheMainQueue) {
  EXPECT_FALSE(SpeechRecognizer::speak("too early", false)) << "no audio yet";
  ASSERT_TRUE(engine.start());
  ASSERT_TRUE(SpeechRecognizer::speak("weekly", false)) << "sound flows once the engine has started";
  ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, "weekly");
  ASSERT_TRUE(SpeechRecognizer::speak("weekly report", true));
  // Waits for the exact text, because the earlier partial result has already made the string
  // non-empty.
  ASSERT_TRUE(pumpUntil([&] { return heard == "weekly report (final)"; }));
}

TEST_F(SpeechRecognition, AnEndedRequestOrACancelledTaskHearsNothing) {
  ASSERT_TRUE(engine.start());
  // At least one buffer must have arrived, or the refusal below could be due to missing audio and
  // not to the ended request.
  ASSERT_TRUE(pumpUntil([&] { return request->buffersAppended() > 0; }));
  request->endAudio();
  EXPECT_FALSE(SpeechRecognizer::speak("lost", false));
  // Counted while the engine still runs, so a buffer accepted between here and the stop would show
  // as a difference.
  const auto fed = request->buffersAppended();
  engine.stop();
  EXPECT_EQ(request->buffersAppended(), fed) << "an ended request takes no more audio";

  auto other = std::make_shared<SpeechAudioBufferRecognitionRequest>();
  // Fed by hand, since the tap serves only the first request. With audio present, the cancellation
  // is what keeps this task from hearing.
  other->append({});
  const auto second = recognizer->recognitionTask(other, [](auto, auto) {});
  second->cancel();
  EXPECT_FALSE(SpeechRecognizer::speak("lost", false));
}

// The phone interrupts the microphone of an app in the background; back in front, it hears again.
TEST_F(SpeechRecognition, AnAppInTheBackgroundHearsNothingUntilItIsBack) {
  ASSERT_TRUE(engine.start());
  ASSERT_TRUE(pumpUntil([&] { return request->buffersAppended() > 0; }));
  auto& application = platform::ui::Application::shared();
  application.enterBackground();
  EXPECT_FALSE(SpeechRecognizer::speak("away", true));
  EXPECT_FALSE(SpeechRecognizer::fail(platform::Error()));
  application.enterForeground();
  // The engine is not started again: returning to the foreground is enough. The text refused in
  // the background must not turn up later either.
  ASSERT_TRUE(SpeechRecognizer::speak("back", false));
  ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, "back");
}

TEST_F(SpeechRecognition, TheDeviceDecidesPermissionsAndTheRecogniser) {
  // Changed after the fixture has made its own recogniser, so only the calls below meet the new
  // settings.
  DeviceProfile::update([](DeviceSettings& d) {
    d.microphone.status = PermissionStatus::denied;
    d.hasSpeechRecognizer = false;
  });
  EXPECT_FALSE(engine.start()) << "no microphone audio";
  EXPECT_FALSE(SpeechRecognizer::make("en_GB"));
  EXPECT_EQ(platform::audio::AudioSession::sharedInstance().recordPermission(),
            platform::audio::RecordPermission::denied);
  DeviceProfile::update([](DeviceSettings& d) { d.speechRecognition = {PermissionStatus::notDetermined, false}; });
  // -1 means no answer yet, 0 refused and 1 authorized, so the pump can tell a refusal from a
  // callback that has not run.
  std::atomic<int> answer{-1};
  SpeechRecognizer::requestAuthorization(
      [&](PermissionStatus status) { answer = status == PermissionStatus::authorized ? 1 : 0; });
  ASSERT_TRUE(pumpUntil([&] { return answer != -1; }));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(SpeechRecognizer::authorizationStatus(), PermissionStatus::denied);
}

}  // namespace
