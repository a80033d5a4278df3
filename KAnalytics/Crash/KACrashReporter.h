#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace kanalytics {

// A file-based crash utility over the SDK's crash folder: its reports by name, and the analytics
// record of a crash text.
class KACrashReporter {
 public:
  static constexpr const char* kCrashUserInfoItem = "kKA_CrashUserInfo";

  static KACrashReporter& sharedInstance();

  bool isMachExceptionHandlerEnabled() const { return enableMachExceptionHandler_; }
  void setEnableMachExceptionHandler(bool enabled) { enableMachExceptionHandler_ = enabled; }
  bool shouldReportOnStartCrash() const { return shouldReportOnStartCrash_; }
  void setShouldReportOnStartCrash(bool value) { shouldReportOnStartCrash_ = value; }
  bool shouldKeepRunning() const { return shouldKeepRunning_; }
  void setShouldKeepRunning(bool value) { shouldKeepRunning_ = value; }
  std::int64_t minSessionDuration() const { return minSessionDuration_; }
  void setMinSessionDuration(std::int64_t seconds) { minSessionDuration_ = seconds; }

  std::vector<std::string> getListOfCrashFiles() const;
  std::filesystem::path filePath(const std::string& fileName) const;
  bool removeCrashReport(const std::string& fileName) const;
  // {"crash", "deviceinfo", "customprop", the stored user information's entries, "last_function",
  // "cause", "crashsource", "buildgenerationkey"}, in that order; stored items only when present.
  nlohmann::ordered_json toAnalyticsFormat(const std::string& crash, const std::string& lastFunction,
                                           const std::string& cause) const;

 private:
  std::atomic<bool> enableMachExceptionHandler_{false};
  std::atomic<bool> shouldReportOnStartCrash_{false};
  std::atomic<bool> shouldKeepRunning_{false};
  std::atomic<std::int64_t> minSessionDuration_{3};
};

}  // namespace kanalytics
