/*
 * Sends a feedback report to the server, then stores and uploads the pictures and logs that belong
 * to it. The report goes first, because the id in the answer names the folder where its files wait
 * and is needed for each upload. Files pass through schedule into a delayed operation queue, and
 * uploadEnded takes them off the books again. Success notifications delete the sent files, and the
 * folder goes when nothing but its info file is left. mutex_ guards the scheduled keys and the
 * per-report tallies from which the sender hears how the first tries went.
 */
#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "KAnalytics/BugSquashKit/KAMultipartBody.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/BugSquashKit/Picker/KAAttachmentUploadOperation.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAPIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "platform/crypto/UUID.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/KeptName.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/images/RGBAPixels.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/ui/Image.h"

namespace kanalytics {
namespace {

namespace fs = std::filesystem;
using platform::KeptName;

// Multiplied by a file's index, so the files at 0, 1 and 2 start after 0, 5 and 10 seconds.
constexpr std::chrono::seconds kAttachmentSpacing{5};
constexpr const char* kFeedbackInfoFile = "feedbackInfo.plist";

std::mutex& bugManagerMutex() {
  static std::mutex mutex;
  return mutex;
}

// The slot has no lock of its own; callers hold bugManagerMutex while they touch it.
std::unique_ptr<KABugNetworkManager>& bugManagerSlot() {
  static std::unique_ptr<KABugNetworkManager> manager;
  return manager;
}

// is_empty returns false on an error, so a folder that cannot be read counts as having entries and
// is kept by removeFeedbackImages.
bool folderHasEntries(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder, error) && !fs::is_empty(folder, error);
}

// A missing or unreadable folder gives an empty list, and an error midway ends the listing with
// the names found so far. Subfolders are listed by name too, without their contents.
std::vector<std::string> folderListing(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (auto entry = fs::directory_iterator(folder, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  // In name order, whatever order the file system keeps.
  std::ranges::sort(names);
  return names;
}

nlohmann::json feedinfoObject(const std::string& report, std::size_t imageCount, const std::optional<std::string>& screenName,
                        std::int64_t actionType, std::int64_t feedbackType) {
  const auto& kit = KBugSquashKit::listener();
  // What the person typed goes as text, bytes that are not UTF-8 as U+FFFD: the server reads the
  // decoded report as text, and would refuse it, and every retry, otherwise.
  const auto typed = report.empty() ? std::string("N/A") : platform::JSONText::replacingInvalidBytes(report);
  // The attachment count is the number of pictures handed in, taken before storing, so one that
  // later cannot be stored is still counted. Logs are not part of it.
  return {{"screenname", screenName.value_or("N/A")},
          {"sessionstarttime", kit.sessionStartTime()},
          {"attachmentcount", static_cast<std::uint64_t>(imageCount)},
          {"happendat", KASystemInfo::getTimeinLong()},
          {"wifistatus", kit.isReachableViaWifi() ? "1" : "0"},
          {"orientation", KASystemInfo::getSystemOrientation()},
          {"batterystatus", 0},
          {"report", KABugNetworkManager::encodeURLParams(typed)},
          {"type", feedbackType},
          {"source", actionType}};
}

// The address header of a report: the kit's signed-in address, else the form's for a guest. A
// form that passes an empty address was sent anonymously: it carries none, signed in or not.
std::optional<std::pair<std::string, std::string>> feedbackAddressHeader(const std::optional<std::string>& email) {
  if (email && email->empty()) return std::nullopt;
  const auto kitAddress = KBugSquashKit::listener().emailAddress();
  // An empty or "default" kit address means a guest. A form address then travels as "guestmam",
  // and with no form address no header is sent.
  if (kitAddress.empty() || kitAddress == "default") {
    if (email) return std::make_pair(std::string("guestmam"), *email);
    return std::nullopt;
  }
  return std::make_pair(std::string("mam"), kitAddress);
}

}  // namespace

// Made on first use under the lock. The reference holds only until resetSharedManager, so the
// callbacks here fetch the manager again instead of keeping it.
KABugNetworkManager& KABugNetworkManager::sharedManager() {
  std::lock_guard lock(bugManagerMutex());
  auto& slot = bugManagerSlot();
  if (!slot) slot.reset(new KABugNetworkManager());
  return *slot;
}

void KABugNetworkManager::resetSharedManager() {
  // Declared outside the locked block so that the old manager is destroyed after the mutex is
  // released. Its destruction could otherwise deadlock if anything in it asked for the shared
  // manager.
  std::unique_ptr<KABugNetworkManager> old;
  {
    std::lock_guard lock(bugManagerMutex());
    old.swap(bugManagerSlot());
  }
}

KABugNetworkManager::KABugNetworkManager() : operationQueue_(platform::OperationQueue::make(1)) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both observers capture this, so their tokens are members and go with the manager. They read
  // userInfo without a check, so a post of either notification must carry it.
  observations_.push_back(center.addObserver(bImageUploadSuccessNotification, nullptr,
                                             [this](const platform::Notification& notification) {
                                               imageUploadSuccess(*notification.userInfo);
                                             }));
  observations_.push_back(center.addObserver(bLogUploadSuccessNotification, nullptr,
                                             [this](const platform::Notification& notification) {
                                               dropLog(notification.userInfo->value("logFilePath", ""));
                                             }));
}

KABugNetworkManager::~KABugNetworkManager() = default;

// Read as the analytics client reads its answers: a status or id given as text counts as well.
std::int64_t KABugNetworkManager::parseData(const nlohmann::json& answer) { return KAPIManager::parseData(answer); }

// Stores nothing; it returns the start of a query, such as mode=0&identifier=some.bundle, without
// a leading "?" so that callers can append further parameters with "&".
std::string KABugNetworkManager::setNewDefaultParams() const {
  return "mode=" + std::to_string(KAFileManager::sharedInstance().debugMode()) +
         "&identifier=" + KASystemInfo::getBundleID();
}

// Meant for the report text inside the JSON. The tag in the query is encoded with a set of its own
// in sendFeedback.
std::string KABugNetworkManager::encodeURLParams(const std::string& text) {
  return platform::PercentEncoding::encode(text, platform::CharacterSet::urlHostAllowed());
}

std::string KABugNetworkManager::newImageName() { return platform::crypto::newUUIDString(); }

// A missing list, or one that is not an array, gives no names, and entries that are not text are
// skipped. Order and duplicates are kept.
std::vector<std::string> KABugNetworkManager::storedImageNames(const platform::PropertyValue::Dictionary& info) {
  std::vector<std::string> names;
  const auto images = info.find("images");
  if (images == info.end() || !images->second.arrayValue()) return names;
  for (const auto& name : *images->second.arrayValue()) {
    if (const auto text = name.stringValue()) names.push_back(*text);
  }
  return names;
}

// Joins paths and checks nothing. An absolute id would replace the base folder, so
// imageUploadSuccess, dropImage and removeFeedbackImages ask isStoredFeedback first.
fs::path KABugNetworkManager::feedbackFolder(const std::string& feedbackId) {
  return KAFileManager::dirPathForFeedback() / feedbackId;
}

// A configured host is given without a scheme and gets https in front, while the fallback is used
// as it stands and must bring its own.
std::string KABugNetworkManager::baseAddress(const char* fallback) {
  const auto host = KBugSquashKit::listener().baseUrl();
  return host ? "https://" + *host : std::string(fallback);
}

void KABugNetworkManager::postMultipart(const std::string& url, const std::string& body,
                                        const std::optional<Header>& address,
                                        platform::net::URLSession::DataCompletion completion) {
  platform::net::URLRequest request(url);
  request.setHTTPMethod("POST");
  request.setValue(KBugSquashKit::listener().apiToken(), "kak");
  request.setValue(KASystemInfo::getUUID(), "uuid");
  if (address) request.setValue(address->second, address->first);
  // Taken from the helper that also builds the parts, because the boundary named in this header
  // must match the one in the body.
  request.setValue(KAMultipartBody::contentType(), "Content-Type");
  request.setHTTPBody(platform::dataFromString(body));
  const auto session = platform::net::URLSession::sessionWithConfiguration(
      platform::net::URLSessionConfiguration::defaultSessionConfiguration());
  session->dataTask(request, std::move(completion))->resume();
  // Each request has its own session. This lets the task just started finish and then releases the
  // session; no further task may be added afterwards.
  session->finishTasksAndInvalidate();
}

// Builds the body, posts it and judges the answer. Failures while building call onFailure at once,
// before returning and without a notification; failures after the request post
// bFailureNotification first.
void KABugNetworkManager::sendFeedback(const std::string& report, const Images& withImages,
                                       const std::optional<std::string>& screenName,
                                       const std::optional<std::string>& email, bool attachLog,
                                       bool attachDignoInfo, std::int64_t actionType,
                                       std::int64_t feedbackType, const std::optional<std::string>& tag,
                                       Completion onSuccess, Completion onFailure, FilesTriedCompletion onFilesTried) {
  const auto deviceInfo = platform::PropertyValue(KASystemProperties::deviceInfo()).toJson();
  if (!deviceInfo) {
    onFailure(true);
    return;
  }
  std::string body;
  // Diagnostics go in only when the caller asks for them and the kit has some; having none is no
  // failure, but diagnostics that cannot become JSON stop the report.
  if (const auto diagnostics = KBugSquashKit::listener().diagnoInfo(); attachDignoInfo && diagnostics) {
    const auto json = platform::PropertyValue(*diagnostics).toJson();
    if (!json) {
      onFailure(true);
      return;
    }
    body = KAMultipartBody::dyninfoPart(platform::JSONText::of(nlohmann::json{{"diagnosticinfo", *json}}));
  }
  const nlohmann::json reportObject = {
      {"deviceinfo", *deviceInfo},
      {"feedinfo", feedinfoObject(report, withImages.size(), screenName, actionType, feedbackType)}};
  // Must be appended last, since it also closes the multipart body.
  body += KAMultipartBody::feedinfoPartAndClosing(platform::JSONText::of(reportObject));
  auto query = setNewDefaultParams();
  // The tag is one query value: "&", "=" and "+" inside it must not make parameters of their own.
  static const platform::CharacterSet unreserved = platform::CharacterSet::alphanumerics().adding("-._~");
  // A tag "a&b" goes out as a%26b; an empty tag adds no parameter.
  if (tag && !tag->empty()) query += "&tag=" + platform::PercentEncoding::encode(*tag, unreserved);
  postMultipart(
      baseAddress(kDefaultFeedbackBase) + "/api/kanalytic/v3/addfeedback?" + query, body,
      feedbackAddressHeader(email),
      [images = withImages, attachLog, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure),
       onFilesTried = std::move(onFilesTried)](auto data, auto response, auto error) {
        // Runs when the answer arrives, perhaps long after the call. It holds its own copy of the
        // picture list and does not capture this, so it does not depend on the manager that sent
        // the report.
        auto& center = platform::NotificationCenter::defaultCenter();
        // Missing data becomes a discarded value, so the check below treats it like text that does
        // not parse.
        const auto answer =
            data ? platform::BoundedJSON::parse(*data) : nlohmann::json(nlohmann::json::value_t::discarded);
        if (error || !response || answer.is_discarded() || response->statusCode() != 200) {
          center.post(bFailureNotification);
          onFailure(true);
          return;
        }
        const auto feedbackId = parseData(answer);
        if (feedbackId < 1) {
          // A refused report failed, whatever the HTTP status said.
          center.post(bFailureNotification);
          onFailure(true);
          return;
        }
        // This calls onSuccess before the success notification goes out.
        sharedManager().handleFeedbackAnswer(feedbackId, images, attachLog, onSuccess, onFilesTried);
        center.post(bSuccessNotification);
      });
}

// Stores the pictures under the new id, opens the tally for the sender and leaves scheduling to
// the main queue. onSuccess means that the report was accepted; it does not wait for the files.
void KABugNetworkManager::handleFeedbackAnswer(std::int64_t feedbackId, const Images& images, bool attachLog,
                                               const Completion& onSuccess, const FilesTriedCompletion& onFilesTried) {
  const auto idText = std::to_string(feedbackId);
  platform::PropertyValue::Array names;
  FirstTries tries;
  if (!images.empty()) KAFileManager::createFeedbackDir(idText);
  for (const auto& image : images) {
    // Stored losslessly; it is re-encoded as JPEG only when it is sent.
    const auto pixels = platform::images::RGBAPixels::of(*image);
    // A picture without readable pixels yields empty data, which the check below counts as dropped
    // together with failed writes.
    const auto png = pixels ? pixels->encodePNG() : platform::Data();
    const auto name = newImageName();
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (png.empty() || !platform::AtomicFile::write(feedbackFolder(idText) / name, bytes)) {
      // Never stored, so never sent.
      ++tries.tried.picturesDropped;
      continue;
    }
    names.emplace_back(name);
  }
  if (onFilesTried) {
    tries.onFilesTried = onFilesTried;
    // The tally must be in place before the main queue block runs, because schedule counts a file
    // only if it finds the report here. Pictures dropped above are already in it.
    std::lock_guard lock(mutex_);
    firstTries_[idText] = std::move(tries);
  }
  // The logs move first, then the pictures' list is kept and every file scheduled; the sender hears
  // once each has been tried.
  platform::DispatchQueue::main()->async([idText, attachLog, names = std::move(names)] {
    auto& manager = sharedManager();
    if (attachLog) manager.uploadCustomLogs(idText, KASystemProperties::getLogsDirPath());
    if (!names.empty()) {
      // Written before the next call, which reads the picture names back from this record.
      KAFileManager::archiveFeedback(
          {{"feedbackId", platform::PropertyValue(idText)}, {"images", platform::PropertyValue(names)}});
      manager.uploadAttachmentsForFeedback(idText);
    }
    // Called even when no file was scheduled, so that a waiting sender still gets its answer.
    manager.filesScheduled(idText);
  });
  onSuccess(true);
}

bool KABugNetworkManager::isStoredFeedback(const std::string& feedbackId) {
  // Only a folder the SDK made under the report's id: a link in its place leads elsewhere.
  return KeptName::entryAt(KAFileManager::dirPathForFeedback(), feedbackId) == KeptName::Entry::folder;
}

// Works from what is on disk, so it serves a fresh report as well as files left from an earlier
// pass. Logs are handled first, as a report may have logs and no picture record.
void KABugNetworkManager::uploadAttachmentsForFeedback(const std::string& feedbackId) {
  if (!isStoredFeedback(feedbackId)) return;
  const auto folder = feedbackFolder(feedbackId);
  // Source and target are the same folder here, so listed files are found in place and the copy
  // step is passed over. Logs scheduled a moment ago are not queued twice, because schedule knows
  // their keys.
  if (KeptName::entryAt(folder, kLogFolder) == KeptName::Entry::folder) uploadCustomLogs(feedbackId, folder / kLogFolder);
  const auto info = KAFileManager::unarchiveFeedback(feedbackId);
  if (!info) return;
  bool anyStored = false;
  std::vector<std::string> refused;
  const auto names = storedImageNames(*info);
  for (std::size_t index = 0; index < names.size(); ++index) {
    switch (KeptName::entryAt(folder, names[index])) {
      case KeptName::Entry::missing:
        // An uploaded picture is deleted while its name stays in the record, so a missing file is
        // normal and needs no action.
        continue;
      case KeptName::Entry::unreachable:
        // It may well be there: a later pass looks again.
        anyStored = true;
        continue;
      case KeptName::Entry::folder:
      case KeptName::Entry::notOurs:
        // No picture the SDK stored: a path, a link or a folder names nothing to send or delete.
        refused.push_back(names[index]);
        continue;
      case KeptName::Entry::file:
        break;
    }
    anyStored = true;
    auto upload = KAAttachmentUploadOperation::withAttachmentId(feedbackId, names[index]);
    // The index is the place in the whole list, so a picture at index 3 waits 15 seconds even if
    // the ones before it were skipped.
    schedule(feedbackId, upload->key(), upload, index);
  }
  // Reached with nothing left to send or look for again, so the pictures' record goes as well.
  // Otherwise just the refused names are struck from it, and later passes do not meet them again.
  if (!anyStored) return removeFeedbackImages(feedbackId);
  forgetImages(feedbackId, refused);
}

// Moves the logs into the report's folder and schedules the plain files among them. The names are
// listed up front, so the loop still works after the source folder is gone.
void KABugNetworkManager::uploadCustomLogs(const std::string& feedbackId, const fs::path& logDirPath) {
  const auto folder = feedbackFolder(feedbackId);
  const auto logs = folder / kLogFolder;
  const auto names = folderListing(logDirPath);
  std::error_code error;
  for (std::size_t index = 0; index < names.size(); ++index) {
    platform::PrivateFolder::create(folder, error);
    // The first name not yet in place copies the whole folder. With a.log and b.log, the first
    // round brings both over and the second finds b.log already there.
    if (KeptName::entryAt(logs, names[index]) == KeptName::Entry::missing) {
      error.clear();
      // A link among the host's logs is not copied: what it leads to is no log of the app's.
      fs::copy(logDirPath, logs,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing | fs::copy_options::skip_symlinks,
               error);
      // The host's logs go only once their copy is whole.
      if (!error) fs::remove_all(logDirPath, error);
    }
    // Passes over folders, links and files whose copy failed; just plain files directly in the log
    // folder are sent.
    if (KeptName::entryAt(logs, names[index]) != KeptName::Entry::file) continue;
    auto upload = KAAttachmentUploadOperation::withLogFilePath(feedbackId, (logs / names[index]).string());
    schedule(feedbackId, upload->key(), upload, index);
  }
  // Clears away a log folder whose files have all been sent, which a later pass sees as empty.
  if (names.empty()) fs::remove_all(logs, error);
}

void KABugNetworkManager::schedule(const std::string& feedbackId, const std::string& key,
                                   std::shared_ptr<KAAttachmentUploadOperation> upload, std::size_t index) {
  {
    std::lock_guard lock(mutex_);
    // Done before the duplicate check below, so a file that is already queued still counts towards
    // this report's tally. The stored flag tells logs from pictures when the upload ends.
    if (const auto report = firstTries_.find(feedbackId); report != firstTries_.end() && report->second.scheduling)
      report->second.underWay.emplace(key, upload->type() == KAAttachmentUploadOperation::kLogType);
    // Queued or under way already: one upload of a file at a time.
    if (!scheduled_.insert(key).second) return;
  }
  // Runs after the lock is released, as the queue call needs none of the guarded state.
  operationQueue_->addOperationAfterDelay(std::move(upload), static_cast<int>(index) * kAttachmentSpacing);
}

// Closes the list of files for the first tries. If they have all ended by now, or there were none,
// the sender is told here; otherwise uploadEnded does it with the last file.
void KABugNetworkManager::filesScheduled(const std::string& feedbackId) {
  FirstTries done;
  {
    std::lock_guard lock(mutex_);
    const auto report = firstTries_.find(feedbackId);
    if (report == firstTries_.end()) return;
    report->second.scheduling = false;
    if (!report->second.underWay.empty()) return;
    done = std::move(report->second);
    firstTries_.erase(report);
  }
  // Called outside the lock so that the callback may use the manager again. It is set, since
  // handleFeedbackAnswer makes an entry only when there is a callback.
  done.onFilesTried(done.tried);
}

// Frees the key, so a later pass can queue the file again, and books the outcome in the tally
// waiting for it. Outcomes other than waiting and dropped are not counted. Of three pictures with
// one left waiting, the sender hears picturesWaiting raised by one.
void KABugNetworkManager::uploadEnded(const std::string& key, Upload outcome) {
  FirstTries done;
  {
    std::lock_guard lock(mutex_);
    scheduled_.erase(key);
    for (auto report = firstTries_.begin(); report != firstTries_.end(); ++report) {
      auto& tries = report->second;
      const auto file = tries.underWay.find(key);
      if (file == tries.underWay.end()) continue;
      const bool isLog = file->second;
      tries.underWay.erase(file);
      auto& tried = tries.tried;
      if (outcome == Upload::waiting) ++(isLog ? tried.logsWaiting : tried.picturesWaiting);
      if (outcome == Upload::dropped) ++(isLog ? tried.logsDropped : tried.picturesDropped);
      // While scheduling is still open more files may follow, so an empty set is not yet the end;
      // filesScheduled then reports instead.
      if (tries.underWay.empty() && !tries.scheduling) {
        done = std::move(tries);
        firstTries_.erase(report);
      }
      // The entry may just have been erased, which makes the iterator invalid, so the loop must
      // stop here.
      break;
    }
  }
  // Empty unless this was the last file of a tally, and called outside the lock as in
  // filesScheduled.
  if (done.onFilesTried) done.onFilesTried(done.tried);
}

// Counts files queued or under way; a key stays from schedule until uploadEnded.
std::size_t KABugNetworkManager::pendingUploads() const {
  std::lock_guard lock(mutex_);
  return scheduled_.size();
}

// Deletes a picture once it has been sent. The record keeps its name, and
// uploadAttachmentsForFeedback passes over names without a file.
void KABugNetworkManager::imageUploadSuccess(const nlohmann::json& info) {
  const auto feedbackId = info.value("feedbackId", "");
  const auto attachmentId = info.value("attachmentId", "");
  if (attachmentId.empty() || !isStoredFeedback(feedbackId)) return;
  const auto folder = feedbackFolder(feedbackId);
  KeptName::removeFile(folder, attachmentId);
  // With the info file and one more picture two entries are left and the folder stays; with the
  // info file alone the whole folder goes.
  const auto left = folderListing(folder);
  std::error_code error;
  // Only the info file is left; logs still waiting keep the folder.
  if (left.size() == 1 && left.front() != kLogFolder) fs::remove_all(folder, error);
}

// Gives up a picture for good: the file goes first, then its name, and with the last name the
// record too.
void KABugNetworkManager::dropImage(const std::string& feedbackId, const std::string& attachmentId) {
  if (!isStoredFeedback(feedbackId)) return;
  KeptName::removeFile(feedbackFolder(feedbackId), attachmentId);
  forgetImages(feedbackId, {attachmentId});
}

// Rewrites the record without the given names, keeping the order of the rest. Every entry equal to
// a forgotten name goes, so duplicates disappear together. Without a readable record nothing
// happens.
void KABugNetworkManager::forgetImages(const std::string& feedbackId, const std::vector<std::string>& forgotten) {
  if (forgotten.empty()) return;
  auto info = KAFileManager::unarchiveFeedback(feedbackId);
  if (!info) return;
  platform::PropertyValue::Array kept;
  for (const auto& name : storedImageNames(*info)) {
    if (std::ranges::find(forgotten, name) == forgotten.end()) kept.emplace_back(name);
  }
  // A record without pictures would serve no later pass, so it is removed; logs still waiting
  // survive that.
  if (kept.empty()) {
    removeFeedbackImages(feedbackId);
    return;
  }
  (*info)["images"] = platform::PropertyValue(std::move(kept));
  // Written back where it was read, whatever id the file itself holds.
  (*info)["feedbackId"] = platform::PropertyValue(feedbackId);
  KAFileManager::archiveFeedback(*info);
}

// Splits the path because removeFile takes a folder and a name. The log folder itself stays, and
// uploadCustomLogs removes it once it finds it empty.
void KABugNetworkManager::dropLog(const fs::path& logFilePath) {
  KeptName::removeFile(logFilePath.parent_path(), logFilePath.filename().string());
}

// Without waiting logs the whole folder goes. Otherwise the pictures and the record are removed
// one by one, leaving the log folder for a later pass.
void KABugNetworkManager::removeFeedbackImages(const std::string& feedbackId) {
  if (!isStoredFeedback(feedbackId)) return;
  const auto folder = feedbackFolder(feedbackId);
  std::error_code error;
  if (!folderHasEntries(folder / kLogFolder)) {
    // The folder's own entries go with it, a link as a link: nothing it leads to.
    fs::remove_all(folder, error);
    return;
  }
  if (const auto info = KAFileManager::unarchiveFeedback(feedbackId)) {
    for (const auto& name : storedImageNames(*info)) KeptName::removeFile(folder, name);
  }
  // Deleted last, since the picture names are read from it above. Later passes then find no record
  // and handle the logs alone.
  fs::remove(folder / kFeedbackInfoFile, error);
}

}  // namespace kanalytics
