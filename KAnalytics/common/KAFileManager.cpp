/*
 * Keeps the SDK's records, feedback and crash reports as keyed archives below one root, which lies
 * in the app group's container when a group is set and in the device library otherwise. Paths are
 * worked out at each call from the shared instance's group and the app's name, so a changed group
 * redirects later reads and writes. For records, a type number gives a file word and the user's id
 * gives the folder. Archiving them adds to what is on disk, and restoring them takes the file
 * away, so payloads are handed over once.
 */
#include "KAnalytics/common/KAFileManager.h"

#include <system_error>

#include "KAnalytics/common/KASystemInfo.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/KeptName.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PrivateFolder.h"

namespace kanalytics {
namespace {

// The suffix follows the extension: "kanalytics-events.plist" becomes "kanalytics-events.plistv2".
// Feedback and crash archives are written without it.
std::filesystem::path withArchiveVersion(const std::filesystem::path& path) { return path.string() + "v2"; }

// A root that cannot be encoded gives false before the file is touched. The folder is not made
// here, so archive and rewriteArchive create theirs first.
bool writeArchiveFile(const KAFileManager::Path& path, const platform::PropertyValue& root) {
  const auto data = platform::KeyedArchiver::archivedData(root);
  return data && platform::AtomicFile::write(path, platform::stringFromData(*data));
}

// Missing contents and contents that are no archive both come back absent. Callers that must tell
// them apart check the contents with isOutOfReach.
std::optional<platform::PropertyValue> unarchiveContents(const std::optional<std::string>& contents) {
  if (!contents) return std::nullopt;
  return platform::KeyedUnarchiver::unarchive(platform::dataFromString(*contents));
}

std::optional<platform::PropertyValue> readArchiveFile(const KAFileManager::Path& path) {
  return unarchiveContents(platform::AtomicFile::read(path, platform::AtomicFile::kDocumentBytes));
}

// An archive that is there but cannot be read now (no descriptor left) is neither replaced nor
// removed: its payloads are read on a later try.
bool isOutOfReach(const KAFileManager::Path& path, const std::optional<std::string>& contents) {
  // A file that is simply missing does not count, so the first archive of a type can go ahead.
  return !contents && !platform::AtomicFile::isMissing(path);
}

// The archive `name` of `folder`, a name read back from what the SDK keeps: only a plain name, and
// only a regular file, never one a link leads to.
std::optional<platform::PropertyValue::Dictionary> readKeptDictionary(const KAFileManager::Path& folder,
                                                                      const std::string& name) {
  const auto root = unarchiveContents(platform::KeptName::readFile(folder, name, platform::AtomicFile::kDocumentBytes));
  // An archive with any other root, such as an array, is treated like no archive.
  if (!root || !root->dictionaryValue()) return std::nullopt;
  return *root->dictionaryValue();
}

std::vector<std::string> directoryEntryNames(const KAFileManager::Path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  // The error-code forms keep a missing folder from throwing: it gives an empty list, and an error
  // midway ends the list with the names found so far.
  for (auto entry = std::filesystem::directory_iterator(directory, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    auto name = entry->path().filename().string();
    if (!name.starts_with(".DS_Store")) names.push_back(std::move(name));
  }
  return names;
}

// Moves the source when it exists; a move onto an existing destination fails and keeps the
// source (a plain rename would replace an empty destination).
bool moveDirectory(const KAFileManager::Path& source, const KAFileManager::Path& destination, bool cleanOld) {
  // A missing source means there is nothing to move and counts as success.
  if (KAFileManager::bs_fileExistsAtPath(source)) {
    if (KAFileManager::bs_fileExistsAtPath(destination)) return false;
    std::error_code error;
    std::filesystem::rename(source, destination, error);
    if (error) return false;
  }
  // After a rename the source is gone, and removing a missing path answers true, so cleaning does
  // not turn a good move into a failure.
  return !cleanOld || KAFileManager::removeFileFromPath(source);
}

KAFileManager::Path analyticsFolderOf(const std::string& appName) {
  return KAFileManager::rootDir() / "Analytics" / appName;
}

// The app's analytics folder; absent while the app's name cannot be read: the name taken for empty
// names the folder that holds every app's, and a move there would miss the app's folder and still
// report it moved.
std::optional<KAFileManager::Path> knownAnalyticsFolder() {
  const auto appName = KASystemInfo::appNameIfKnown();
  if (!appName) return std::nullopt;
  return analyticsFolderOf(*appName);
}

}  // namespace

KAFileManager& KAFileManager::sharedInstance() {
  static KAFileManager manager;
  return manager;
}

// Only the settings go back; files stay on disk. With the group empty, paths lead to the device
// library again.
void KAFileManager::reset() {
  setIsAppExtension(false);
  setExtensionAppGroup("");
  setDebugMode(0);
  setPrivacyConsentType(0);
}

// Still the base of the current root, and also where migrateDataToNewPath looks for the earlier
// per-user folders. The group container is the level above, hence the added "Library".
KAFileManager::Path KAFileManager::oldRootDir() {
  const auto group = sharedInstance().extensionAppGroup();
  return group.empty() ? platform::DeviceDirectory::library()
                       : platform::DeviceDirectory::appGroupContainer(group) / "Library";
}

// The system may empty Caches when storage runs short, so readers must expect any archive to be
// gone.
KAFileManager::Path KAFileManager::rootDir() { return oldRootDir() / "Caches" / "KAnalytics"; }

KAFileManager::Path KAFileManager::dirPathForAnalytics() {
  return analyticsFolderOf(KASystemInfo::getAppName());
}

KAFileManager::Path KAFileManager::dirPathForCrash() {
  return rootDir() / "Crash" / KASystemInfo::getAppName() / "Reports";
}

KAFileManager::Path KAFileManager::dirPathForFeedback() {
  return rootDir() / "Feedback" / KASystemInfo::getAppName();
}

// The words are part of file names on disk, so changing one leaves existing archives unfound. A
// number without a word, such as 1341, makes archive and rewriteArchive answer false and
// unarchieve answer nothing.
std::optional<std::string> KAFileManager::fileNameForType(int type) {
  switch (type) {
    case 1337:
      return "screens";
    case 1338:
      return "events";
    case 1339:
      return "sessions";
    case 1340:
      return "requests";
    case 1343:
      return "device_info";
    case 1344:
      return "events_log";
    case 1345:
      return "session_history";
    case 1346:
      return "current_session_history";
    case 1347:
      return "non_fatal";
    default:
      return std::nullopt;
  }
}

// For the word "events" and the id 42 this ends in "42/kanalytics-events.plist"; callers add the
// version suffix.
KAFileManager::Path KAFileManager::filePathForAnalytics(const std::string& word, std::int64_t mamId) {
  return dirPathForAnalytics() / std::to_string(mamId) / ("kanalytics-" + word + ".plist");
}

bool KAFileManager::archive(int type, const platform::PropertyValue::Array& data, std::int64_t mamId) {
  const auto word = fileNameForType(type);
  if (!word) return false;
  const auto path = withArchiveVersion(filePathForAnalytics(*word, mamId));
  // An earlier archive of this process may not have been restored yet: keep its payloads.
  const auto contents = platform::AtomicFile::read(path, platform::AtomicFile::kDocumentBytes);
  // Writing now would replace payloads that could not be read, so the caller is told the archive
  // failed and still has its data.
  if (isOutOfReach(path, contents)) return false;
  platform::PropertyValue::Array merged;
  // Held payloads come first: three on disk and two new ones give five, oldest first. Contents
  // that are not an array are dropped and replaced by the new data.
  if (const auto held = unarchiveContents(contents); held && held->arrayValue()) merged = *held->arrayValue();
  merged.insert(merged.end(), data.begin(), data.end());
  return createDir(path.parent_path()) && writeArchiveFile(path, merged);
}

// Replaces the archive instead of adding to it, for a caller that already holds the full list. An
// empty list removes the file, and that succeeds even when there was none.
bool KAFileManager::rewriteArchive(int type, const platform::PropertyValue::Array& data, std::int64_t mamId) {
  const auto word = fileNameForType(type);
  if (!word) return false;
  const auto path = withArchiveVersion(filePathForAnalytics(*word, mamId));
  if (data.empty()) return removeFileFromPath(path);
  return createDir(path.parent_path()) && writeArchiveFile(path, data);
}

// Reading takes the archive: a second call finds nothing, so the caller must keep the payloads or
// archive them again.
std::optional<platform::PropertyValue> KAFileManager::unarchieve(int type, std::int64_t mamId) {
  const auto word = fileNameForType(type);
  if (!word) return std::nullopt;
  return unarchiveFromFile(filePathForAnalytics(*word, mamId), true);
}

std::optional<platform::PropertyValue> KAFileManager::unarchiveFromFile(const KAFileManager::Path& path,
                                                                        bool andRemoveFile) {
  const auto versioned = withArchiveVersion(path);
  const auto contents = platform::AtomicFile::read(versioned, platform::AtomicFile::kDocumentBytes);
  // The contents are already in memory, so the file can go before they are decoded. One that does
  // not decode is removed too and is not met again at the next start.
  if (andRemoveFile && !isOutOfReach(versioned, contents)) removeFileFromPath(versioned);
  return unarchiveContents(contents);
}

// The outer optional is absent when the file is there but cannot be read now, so try later. The
// inner one is absent when there is no file or it holds no archive. The file stays in place.
std::optional<std::optional<platform::PropertyValue>> KAFileManager::readArchive(
    const KAFileManager::Path& path) {
  const auto versioned = withArchiveVersion(path);
  const auto contents = platform::AtomicFile::read(versioned, platform::AtomicFile::kDocumentBytes);
  if (isOutOfReach(versioned, contents)) return std::nullopt;
  return unarchiveContents(contents);
}

// The file lies directly in the app's analytics folder, with no user id in its path, so users
// share it.
bool KAFileManager::archiveData(const platform::PropertyValue::Array& data, const std::string& fileName) {
  return writeArchiveFile(withArchiveVersion(dirPathForAnalytics() / fileName), data);
}

std::optional<platform::PropertyValue> KAFileManager::unarchieveDataWithFileName(
    const std::string& fileName) {
  return readArchiveFile(withArchiveVersion(dirPathForAnalytics() / fileName));
}

bool KAFileManager::createDir(const KAFileManager::Path& path) {
  std::error_code error;
  return platform::PrivateFolder::create(path, error);
}

bool KAFileManager::createAnalyticsDir(const std::string& subPath) {
  return createDir(dirPathForAnalytics() / subPath);
}

bool KAFileManager::createCrashDir(const std::string& subPath) {
  return createDir(dirPathForCrash() / subPath);
}

bool KAFileManager::createFeedbackDir(const std::string& subPath) {
  return createDir(dirPathForFeedback() / subPath);
}

bool KAFileManager::renameDir(const KAFileManager::Path& source, const KAFileManager::Path& destination,
                              bool cleanOld) {
  // Without this, an existing folder would be refused as its own destination.
  if (source == destination) return true;
  // A rename does not create parent folders, so the analytics folder must exist first. Its result
  // is not checked, as a missing parent makes the move itself fail.
  createAnalyticsDir("");
  return moveDirectory(source, destination, cleanOld);
}

bool KAFileManager::renameAnalyticsDir(const std::string& source, const std::string& destination,
                                       bool cleanOld) {
  if (source == destination) return true;
  const auto folder = knownAnalyticsFolder();
  // With the app's name unknown the answer is false, so the caller does not take the move for
  // done.
  return folder && moveDirectory(*folder / source, *folder / destination, cleanOld);
}

// For "42", the folder "42" directly in the library moves to "Caches/KAnalytics/Analytics", the
// app's name, "42". Repeating it after a finished move answers true, since the source is gone;
// when both folders exist it answers false and keeps both.
bool KAFileManager::migrateDataToNewPath(const std::string& mamId) {
  const auto folder = knownAnalyticsFolder();
  return folder && renameDir(oldRootDir() / mamId, *folder / mamId, true);
}

bool KAFileManager::bs_fileExistsAtPath(const KAFileManager::Path& path) {
  std::error_code error;
  // An error while looking gives false instead of an exception.
  return std::filesystem::exists(path, error);
}

// Takes a file or a whole folder tree. On failure part of a tree may already be gone.
bool KAFileManager::removeFileFromPath(const KAFileManager::Path& path) {
  if (!bs_fileExistsAtPath(path)) return true;
  std::error_code error;
  std::filesystem::remove_all(path, error);
  return !error;
}

KAFileManager::Path KAFileManager::filePathForFeedback(const std::string& feedbackId) {
  return dirPathForFeedback() / feedbackId / "feedbackInfo.plist";
}

bool KAFileManager::archiveFeedback(const platform::PropertyValue::Dictionary& feedback) {
  const auto id = feedback.find("feedbackId");
  // The id becomes a folder name, so it must be plain to keep the archive inside the feedback
  // folder.
  if (id == feedback.end() || !id->second.stringValue() || !platform::KeptName::isPlain(*id->second.stringValue()))
    return false;
  return writeArchiveFile(filePathForFeedback(*id->second.stringValue()), feedback);
}

std::optional<platform::PropertyValue::Dictionary> KAFileManager::unarchiveFeedback(
    const std::string& feedbackId) {
  if (platform::KeptName::entryAt(dirPathForFeedback(), feedbackId) != platform::KeptName::Entry::folder)
    return std::nullopt;
  // The name comes from filePathForFeedback, so reading follows any change to the name used for
  // writing.
  return readKeptDictionary(dirPathForFeedback() / feedbackId, filePathForFeedback(feedbackId).filename());
}

// Counts subfolders and ".DS_Store" too, unlike the name lists; a missing folder gives 0.
std::size_t KAFileManager::filesCount(const std::string& subPath) {
  std::error_code error;
  std::size_t count = 0;
  for (auto entry = std::filesystem::directory_iterator(dirPathForFeedback() / subPath, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    ++count;
  }
  return count;
}

// Each feedback has its own folder named by its id, so these names can go to unarchiveFeedback.
std::vector<std::string> KAFileManager::getListOfFeedbacks() {
  return directoryEntryNames(dirPathForFeedback());
}

std::vector<std::string> KAFileManager::getListOfCrashes() { return directoryEntryNames(dirPathForCrash()); }

bool KAFileManager::archiveCrashReport(const platform::PropertyValue::Dictionary& report,
                                       const std::string& fileName) {
  // No version suffix is added, so a name from getListOfCrashes can be read back as it stands.
  return platform::KeptName::isPlain(fileName) && writeArchiveFile(dirPathForCrash() / fileName, report);
}

std::optional<platform::PropertyValue::Dictionary> KAFileManager::unarchiveCrashReportForFileName(
    const std::string& fileName) {
  // The report stays on disk after reading, unlike the records taken by unarchieve.
  return readKeptDictionary(dirPathForCrash(), fileName);
}

}  // namespace kanalytics
