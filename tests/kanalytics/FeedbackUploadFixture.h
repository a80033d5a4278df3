#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/NotificationToken.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"

namespace platform::ui {
class Image;
}

namespace kanalyticstest {

// The SDK's feedback uploads against the local analytics server: the kit knows the server's
// host and key, and the report notifications are counted.
class FeedbackUploadFixture : public AnalyticsServerFixture {
 protected:
  FeedbackUploadFixture();
  ~FeedbackUploadFixture() override;

  localkelo::FeedbackService& feedbackServer();
  // A PNG image of that size, filled with one grey.
  static std::shared_ptr<const platform::ui::Image> image(std::uint32_t width, std::uint32_t height,
                                                          std::uint8_t grey = 128);
  // Sends a report through the upload manager and waits for its answer; true on success.
  bool send(const std::string& report, const std::vector<std::shared_ptr<const platform::ui::Image>>& images = {},
            bool attachLog = false, const std::optional<std::string>& email = std::nullopt,
            const std::optional<std::string>& tag = std::nullopt, bool attachDignoInfo = false);
  // The host's log folder, holding `count` small log files.
  std::filesystem::path writeLogs(std::size_t count);
  // The stored folder of the only report the server kept.
  std::filesystem::path storedFolder();
  std::vector<std::string> entriesOf(const std::filesystem::path& folder) const;

  std::shared_ptr<std::atomic<int>> successes = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> failures = std::make_shared<std::atomic<int>>(0);

 private:
  std::vector<platform::NotificationToken> observations_;
};

}  // namespace kanalyticstest
