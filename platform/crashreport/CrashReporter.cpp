/*
 * Keeps a directory of crash reports, one JSON file each, with the id taken from the file name, so
 * listing, reading and deleting need no index. Installing tidies the store, then gives the capture
 * code a report opening prepared in advance, which is rebuilt when the user information changes.
 * One mutex guards the settings, while the list of reports is read from disk on every call.
 */
#include "platform/crashreport/CrashReporter.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "platform/crashreport/AppleFormatFilter.h"
#include "platform/crashreport/CrashCapture.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/KeptName.h"

namespace platform::crashreport {
namespace {

// The number must fill the whole stem: 12.json gives 12, while 12a.json and a number too big for
// 64 bits give none. Other files in the store are passed over this way.
std::optional<std::int64_t> reportIdOf(const std::filesystem::path& file) {
  if (file.extension() != ".json") return std::nullopt;
  const auto stem = file.stem().string();
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), id);
  if (error != std::errc() || end != stem.data() + stem.size()) return std::nullopt;
  return id;
}

std::string reportName(std::int64_t id) { return std::to_string(id) + ".json"; }

std::filesystem::path reportFile(std::int64_t id) { return CrashReporter::storeDirectory() / reportName(id); }

// A report is a regular file of the store: a link in its place leads to no report of this phone's.
std::optional<std::string> readReport(std::int64_t id, KeptName::ReadFailure* failure = nullptr) {
  return KeptName::readFile(CrashReporter::storeDirectory(), reportName(id), AtomicFile::kDocumentBytes, failure);
}

std::string processName() {
  // The kernel ends this name with a newline, which must not get into the report. An unreadable
  // file gives an empty name.
  const auto text = AtomicFile::read("/proc/self/comm", AtomicFile::kIdentifierBytes).value_or("");
  return text.substr(0, text.find('\n'));
}

}  // namespace

CrashReporter& CrashReporter::shared() {
  static CrashReporter reporter;
  return reporter;
}

std::filesystem::path CrashReporter::storeDirectory() { return DeviceDirectory::caches() / "CrashReports"; }

// Reads userInfo_ without locking, so the caller must hold mutex_.
std::string CrashReporter::reportOpening() const {
  const nlohmann::json report = {{"version", {{"major", kReportVersionMajor}, {"minor", 0}}},
                                 {"process_name", processName()},
                                 {"pid", ::getpid()}};
  // Exactly one character is cut below, so this text must end with the outer object's closing
  // brace. The user section then stays complete, and "crash" follows as the next key of the same
  // object.
  const auto text = JSONText::of(nlohmann::json{{"report", report}, {"user", userInfo_}});
  // Left open for the crash section, which the handler writes.
  return text.substr(0, text.size() - 1) + ",\"crash\":{\"error\":";
}

void CrashReporter::install() {
  std::lock_guard lock(mutex_);
  CrashCapture::removeAbandonedFiles(storeDirectory());
  // The limit is applied here and when it is changed, so a report written later can take the store
  // past it until the next such call.
  deleteSurplusReports();
  CrashCapture::install(storeDirectory(), reportOpening());
}

std::vector<std::int64_t> CrashReporter::reportIDs() const {
  std::vector<std::int64_t> ids;
  std::error_code error;
  // With the error code a missing store gives an empty list instead of an exception. An error
  // midway ends the walk and keeps the ids found so far.
  for (auto entry = std::filesystem::directory_iterator(storeDirectory(), error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (const auto id = reportIdOf(entry->path())) ids.push_back(*id);
  }
  // Directory order is unspecified, and deleteSurplusReports relies on the lowest ids coming
  // first.
  std::ranges::sort(ids);
  return ids;
}

std::optional<nlohmann::json> CrashReporter::reportWithID(std::int64_t id) const {
  const auto text = readReport(id);
  if (!text) return std::nullopt;
  auto report = platform::BoundedJSON::parse(*text);
  if (!report.is_object()) return std::nullopt;
  // Indexing a missing key inserts null, so an absent section and one of the wrong type both
  // become an object here; setting "id" on a string, for example, would throw.
  if (!report["report"].is_object()) report["report"] = nlohmann::json::object();
  report["report"]["id"] = id;
  return report;
}

void CrashReporter::deleteReportWithID(std::int64_t id) {
  std::error_code error;
  // The error code keeps a file that is already gone, or cannot be removed, from throwing.
  std::filesystem::remove(reportFile(id), error);
}

std::vector<std::int64_t> CrashReporter::completeReportIDs() const {
  auto ids = reportIDs();
  std::erase_if(ids, [this](std::int64_t id) {
    const auto report = reportWithID(id);
    return !report || AppleFormatFilter::majorVersion(*report) != kReportVersionMajor;
  });
  return ids;
}

void CrashReporter::deleteIncompleteReports() {
  for (const auto id : reportIDs()) {
    if (reportWithID(id)) continue;
    // The report did not load, so its bytes are read again to learn why. Readable bytes that form
    // no report will not improve, so that file goes. Starting from unreadable means a file is kept
    // unless the read gives a definite reason to remove it.
    auto failure = KeptName::ReadFailure::unreadable;
    const bool readable = readReport(id, &failure).has_value();
    // A link in a report's place goes as a link: what it leads to stays.
    if (readable || failure == KeptName::ReadFailure::tooLarge || failure == KeptName::ReadFailure::notOurs)
      deleteReportWithID(id);
  }
}

void CrashReporter::deleteAllReports() {
  for (const auto id : reportIDs()) deleteReportWithID(id);
}

// Reads maxReportCount_ without locking, so callers hold mutex_.
void CrashReporter::deleteSurplusReports() const {
  const auto ids = reportIDs();
  std::error_code error;
  // With 7 ids and a limit of 5, indexes 0 and 1 are removed, and 2 + 5 = 7 stops the loop.
  // Subtracting the limit from the size instead would wrap around when fewer reports are stored.
  for (std::size_t index = 0; index + maxReportCount_ < ids.size(); ++index)
    std::filesystem::remove(reportFile(ids[index]), error);
}

void CrashReporter::setMaxReportCount(std::size_t count) {
  std::lock_guard lock(mutex_);
  maxReportCount_ = count;
  deleteSurplusReports();
}

std::size_t CrashReporter::maxReportCount() const {
  std::lock_guard lock(mutex_);
  return maxReportCount_;
}

void CrashReporter::setDeleteBehaviorAfterSendAll(DeleteBehaviorAfterSendAll behavior) {
  std::lock_guard lock(mutex_);
  deleteBehavior_ = behavior;
}

CrashReporter::DeleteBehaviorAfterSendAll CrashReporter::deleteBehaviorAfterSendAll() const {
  std::lock_guard lock(mutex_);
  return deleteBehavior_;
}

void CrashReporter::setUserInfo(nlohmann::json userInfo) {
  std::lock_guard lock(mutex_);
  userInfo_ = userInfo.is_object() ? std::move(userInfo) : nlohmann::json::object();
  // The new information must be in place before the opening is built from it. Without capture
  // running nothing is lost, as install builds the opening itself.
  if (CrashCapture::isInstalled()) CrashCapture::setReportOpening(reportOpening());
}

nlohmann::json CrashReporter::userInfo() const {
  std::lock_guard lock(mutex_);
  return userInfo_;
}

// The result points into the report, so it is valid only while that report lives unchanged. An
// empty path gives the report itself.
const nlohmann::json* CrashReporter::valueAt(const nlohmann::json& report, std::initializer_list<const char*> path) {
  const nlohmann::json* value = &report;
  for (const char* key : path) {
    if (!value->is_object()) return nullptr;
    const auto found = value->find(key);
    if (found == value->end()) return nullptr;
    value = &*found;
  }
  return value;
}

std::string CrashReporter::textAt(const nlohmann::json& report, std::initializer_list<const char*> path) {
  const auto* value = valueAt(report, path);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// Stored reports stay on disk. The values set here repeat the member defaults in the class and
// must change together with them.
void CrashReporter::reset() {
  CrashCapture::uninstall();
  std::lock_guard lock(mutex_);
  maxReportCount_ = 5;
  deleteBehavior_ = DeleteBehaviorAfterSendAll::always;
  userInfo_ = nlohmann::json::object();
}

}  // namespace platform::crashreport
