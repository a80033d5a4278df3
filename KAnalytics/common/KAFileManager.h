#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// Where the SDK keeps its files (record archives per user, crash reports, unsent feedback), and
// the process-wide settings that decide it.
class KAFileManager {
 public:
  using Path = std::filesystem::path;

  // The SDK's own defaults suite.
  static constexpr const char* kDefaultsSuite = "com.kelo.analytics.defaults";

  static KAFileManager& sharedInstance();

  bool isAppExtension() const { return isAppExtension_; }
  void setIsAppExtension(bool value) { isAppExtension_ = value; }
  std::string extensionAppGroup() const { return extensionAppGroup_.get(); }
  void setExtensionAppGroup(std::string group) { extensionAppGroup_.set(std::move(group)); }
  std::int64_t debugMode() const { return debugMode_; }
  void setDebugMode(std::int64_t value) { debugMode_ = value; }
  std::int64_t privacyConsentType() const { return privacyConsentType_; }
  void setPrivacyConsentType(std::int64_t value) { privacyConsentType_ = value; }
  // The four settings as a fresh process has them.
  void reset();

  std::string getKaInfoFilePath() const { return "KAnalytics-Config"; }

  static Path oldRootDir();
  static Path rootDir();
  static Path dirPathForAnalytics();
  static Path dirPathForCrash();
  static Path dirPathForFeedback();

  static std::optional<std::string> fileNameForType(int type);
  // The archive path of a type's word for one storage id, before the "v2" every read and write adds.
  static Path filePathForAnalytics(const std::string& word, std::int64_t mamId);

  // Adds the payloads to what the type's archive of that storage id already holds, creating the
  // user's directory when needed; NO when nothing could be written, so the caller keeps its queue.
  static bool archive(int type, const platform::PropertyValue::Array& data, std::int64_t mamId);
  // Writes exactly these payloads as the type's archive of that storage id; none removes it.
  static bool rewriteArchive(int type, const platform::PropertyValue::Array& data, std::int64_t mamId);
  // Reads the type's archive and deletes it, readable or not; one that is there but cannot be read
  // now (no descriptor left) stays for a later try.
  static std::optional<platform::PropertyValue> unarchieve(int type, std::int64_t mamId);
  static std::optional<platform::PropertyValue> unarchiveFromFile(const Path& path, bool andRemoveFile);
  // The archive unarchiveFromFile reads, left in place; absent when it is there but cannot be read
  // now, unlike a missing or damaged one (an absent root), so that no rewrite goes without it.
  static std::optional<std::optional<platform::PropertyValue>> readArchive(const Path& path);
  static bool archiveData(const platform::PropertyValue::Array& data, const std::string& fileName);
  static std::optional<platform::PropertyValue> unarchieveDataWithFileName(const std::string& fileName);

  static bool createDir(const Path& path);
  static bool createAnalyticsDir(const std::string& subPath);
  static bool createCrashDir(const std::string& subPath);
  static bool createFeedbackDir(const std::string& subPath);
  static bool renameDir(const Path& source, const Path& destination, bool cleanOld);
  // Both false, moving nothing, while the app's name (which names its folder) cannot be read.
  static bool renameAnalyticsDir(const std::string& source, const std::string& destination, bool cleanOld);
  static bool migrateDataToNewPath(const std::string& mamId);
  static bool bs_fileExistsAtPath(const Path& path);
  // YES when nothing is left there.
  static bool removeFileFromPath(const Path& path);

  static Path filePathForFeedback(const std::string& feedbackId);
  // Kept under its "feedbackId", which must be a plain name; false when it is none.
  static bool archiveFeedback(const platform::PropertyValue::Dictionary& feedback);
  static std::optional<platform::PropertyValue::Dictionary> unarchiveFeedback(const std::string& feedbackId);
  static std::size_t filesCount(const std::string& subPath);
  static std::vector<std::string> getListOfFeedbacks();
  static std::vector<std::string> getListOfCrashes();
  static bool archiveCrashReport(const platform::PropertyValue::Dictionary& report,
                                 const std::string& fileName);
  static std::optional<platform::PropertyValue::Dictionary> unarchiveCrashReportForFileName(
      const std::string& fileName);

 private:
  std::atomic<bool> isAppExtension_{false};
  platform::Guarded<std::string> extensionAppGroup_;
  std::atomic<std::int64_t> debugMode_{0};
  std::atomic<std::int64_t> privacyConsentType_{0};
};

}  // namespace kanalytics
