/*
 * Points the feedback kit at the local analytics server and turns its asynchronous uploads into
 * calls a test can wait for. send() starts a report and pumps until one of the two callbacks has
 * set the outcome, while success and failure notifications are counted separately. The other
 * helpers make images and log files, and look into the folder a report leaves on the device.
 */
#include "tests/kanalytics/FeedbackUploadFixture.h"

#include <algorithm>
#include <fstream>

#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KAFileManager.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/images/RGBAPixels.h"
#include "platform/ui/Image.h"

namespace kanalyticstest {

FeedbackUploadFixture::FeedbackUploadFixture() {
  auto& kit = kanalytics::KBugSquashKit::listener();
  kit.setBaseUrl(std::string(localkelo::LocalKelo::kAnalyticsHost));
  kit.setApiToken(localkelo::AnalyticsService::kApiKey);
  kanalytics::KAFileManager::sharedInstance().setDebugMode(1);
  auto& center = platform::NotificationCenter::defaultCenter();
  // The observer holds the shared counter and not the fixture, so the count it writes to lives as
  // long as the observer does.
  observations_.push_back(center.addObserver(kanalytics::KABugNetworkManager::bSuccessNotification, nullptr,
                                             [counter = successes](const platform::Notification&) { ++*counter; }));
  observations_.push_back(center.addObserver(kanalytics::KABugNetworkManager::bFailureNotification, nullptr,
                                             [counter = failures](const platform::Notification&) { ++*counter; }));
}

FeedbackUploadFixture::~FeedbackUploadFixture() {
  // The server and the device folder belong to base classes and go after this body; uploads still
  // running need both, so they finish first.
  waitUntilIdle();
  // The logger is a singleton and would otherwise keep a path into this test's device folder.
  kanalytics::KALog::getInstance().setDirLogsPath(std::nullopt);
}

localkelo::FeedbackService& FeedbackUploadFixture::feedbackServer() { return server().feedback(); }

std::shared_ptr<const platform::ui::Image> FeedbackUploadFixture::image(std::uint32_t width, std::uint32_t height,
                                                                        std::uint8_t grey) {
  platform::images::RGBAPixels pixels{width, height, {}};
  // The width is widened before multiplying, so the product is not limited to 32 bits. An image of
  // 10 by 20 gets 200 pixels of four bytes, fully opaque.
  for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(width) * height; ++pixel) {
    pixels.bytes.insert(pixels.bytes.end(), {grey, grey, grey, 255});
  }
  return platform::ui::Image::fromData(pixels.encodePNG());
}

bool FeedbackUploadFixture::send(const std::string& report,
                                 const std::vector<std::shared_ptr<const platform::ui::Image>>& images, bool attachLog,
                                 const std::optional<std::string>& email, const std::optional<std::string>& tag,
                                 bool attachDignoInfo) {
  // 0 means no answer yet, 1 success and 2 failure. The callbacks share ownership, so one that
  // comes after the pump has given up still writes to live memory; send() then returns false, as
  // for a failure.
  auto outcome = std::make_shared<std::atomic<int>>(0);
  kanalytics::KABugNetworkManager::sharedManager().sendFeedback(
      report, images, "HomeViewController", email, attachLog, attachDignoInfo, 0, 1, tag,
      [outcome](bool) { *outcome = 1; }, [outcome](bool) { *outcome = 2; });
  pumpUntil([&] { return *outcome != 0; });
  return *outcome == 1;
}

std::filesystem::path FeedbackUploadFixture::writeLogs(std::size_t count) {
  const auto folder = device.path() / "HostLogs";
  std::filesystem::create_directories(folder);
  for (std::size_t index = 1; index <= count; ++index)
    std::ofstream(folder / ("app " + std::to_string(index) + ".log")) << "line " << index << "\n";
  kanalytics::KALog::getInstance().setDirLogsPath(folder);
  return folder;
}

// Takes the newest report's id, or "0" when the server has none, so the result may name a folder
// that does not exist.
std::filesystem::path FeedbackUploadFixture::storedFolder() {
  const auto reports = feedbackServer().reports();
  return kanalytics::KABugNetworkManager::feedbackFolder(reports.empty() ? "0" : std::to_string(reports.back().id));
}

std::vector<std::string> FeedbackUploadFixture::entriesOf(const std::filesystem::path& folder) const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code a missing folder gives an empty list instead of an exception, and a failed
  // step ends the loop.
  for (auto entry = std::filesystem::directory_iterator(folder, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    names.push_back(entry->path().filename().string());
  // Directory order is unspecified. Sorting goes by bytes, capitals first, so "Logfiles" comes
  // before "feedbackInfo.plist".
  std::ranges::sort(names);
  return names;
}

}  // namespace kanalyticstest
