#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/PVPopUpAlertController.h"
#include "tests/app/signout/SignOutFixture.h"

namespace settingstest {

// The analytics SDK as the settings screens reach it: its consents and texts are scripted, and
// every consent and feedback call is recorded in `calls`.
class RecordingSettingsAnalytics : public shelltest::RecordingAnalytics {
 public:
  bool trackingStatus() const override { return tracking; }
  bool crashReportStatus() const override { return crashReports; }
  bool pIITrackingStatus() const override { return personalData; }
  void enableTracking(bool enabled) override { calls.push_back("enableTracking:" + std::to_string(enabled)); }
  void setCrashReportStatus(bool enabled) override {
    calls.push_back("setCrashReportStatus:" + std::to_string(enabled));
  }
  void trackWithPII(bool enabled) override { calls.push_back("trackWithPII:" + std::to_string(enabled)); }
  std::optional<std::string> getLocalizableStringForKey(const std::string& key) const override {
    const auto text = texts.find(key);
    return text == texts.end() ? std::nullopt : std::optional(text->second);
  }
  void showFeedback() override { calls.push_back("showFeedback"); }

  bool tracking = false;
  bool crashReports = false;
  bool personalData = false;
  // The SDK's own titles of the privacy switches, as its bundle gives them.
  std::map<std::string, std::string> texts = {
      {"kanalytics.analytics.tracking.cell.title", "Share usage statistics"},
      {"kanalytics.analytics.crashreport.cell.title", "Send crash reports"},
      {"kanalytics.analytics.anonymouse.cell.title", "Include my identity"}};
};

// The app installed beside the local servers with the settings' analytics recorded.
class SettingsFixture : public signouttest::SignOutFixture {
 protected:
  SettingsFixture();

  // The screen as the window's root, loaded and shown.
  template <class Screen>
  std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
    showRoot(screen);
    return screen;
  }
  void showRoot(const std::shared_ptr<platform::ui::ViewController>& screen);
  // Until what the test set off has ended, then the main queue.
  void settle();
  // The app's pop-up on top of the app's screens, if any.
  std::shared_ptr<keyvant::PVPopUpAlertController> popUp() const;
  // Taps the button of that title on the pop-up on top; false without one.
  bool tapPopUp(const std::string& title);
  // The app's bundle as installed, with this short version and build number.
  void useAppVersion(const std::string& version, const std::string& build);

  std::shared_ptr<RecordingSettingsAnalytics> analytics = std::make_shared<RecordingSettingsAnalytics>();
};

}  // namespace settingstest
