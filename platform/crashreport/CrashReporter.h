#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace platform::crashreport {

// The library's shared reporter: the store of crash reports in the device's caches, one file per
// report named by its id, and the settings future reports are written with. A report reads back
// as a dictionary with a "report" section (its "id" and "version") and a "crash" section whose
// "error" says what happened; the user information set before the crash is its "user" section.
// Safe from any thread.
class CrashReporter {
 public:
  static constexpr int kReportVersionMajor = 3;

  enum class DeleteBehaviorAfterSendAll { never, onSuccess, always };

  static CrashReporter& shared();
  static std::filesystem::path storeDirectory();

  // Crashes of this process are captured from now on; the store keeps only the newest reports.
  void install();
  // The ids of the stored reports, oldest first.
  std::vector<std::int64_t> reportIDs() const;
  std::size_t reportCount() const { return reportIDs().size(); }
  // Absent when the report is gone or unreadable.
  std::optional<nlohmann::json> reportWithID(std::int64_t id) const;
  void deleteReportWithID(std::int64_t id);
  void deleteAllReports();
  // The stored reports that read back whole, in this version's format: all a send can take.
  std::vector<std::int64_t> completeReportIDs() const;
  // Removes each stored report that will never read back (cut short at the crash, too large, not
  // a report), keeping one that cannot be read for now (a failing disk) and another version's.
  void deleteIncompleteReports();

  void setMaxReportCount(std::size_t count);
  std::size_t maxReportCount() const;
  void setDeleteBehaviorAfterSendAll(DeleteBehaviorAfterSendAll behavior);
  DeleteBehaviorAfterSendAll deleteBehaviorAfterSendAll() const;
  // An object stored into every later report.
  void setUserInfo(nlohmann::json userInfo);
  nlohmann::json userInfo() const;

  // Back to a process that installed nothing, for tests.
  void reset();

  // The value at a path of keys in a report; none when a step is not an object holding the key.
  static const nlohmann::json* valueAt(const nlohmann::json& report, std::initializer_list<const char*> path);
  // The text there; empty when there is none.
  static std::string textAt(const nlohmann::json& report, std::initializer_list<const char*> path);

 private:
  std::string reportOpening() const;
  void deleteSurplusReports() const;

  mutable std::mutex mutex_;
  std::size_t maxReportCount_ = 5;
  DeleteBehaviorAfterSendAll deleteBehavior_ = DeleteBehaviorAfterSendAll::always;
  nlohmann::json userInfo_ = nlohmann::json::object();
};

}  // namespace platform::crashreport
