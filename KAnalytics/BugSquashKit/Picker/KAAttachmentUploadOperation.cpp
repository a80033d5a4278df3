/*
 * Carries one stored feedback file, an image or a log, from disk to the server and tells the
 * manager how it ended. A factory fills in the fields for its kind, and type_ then steers each
 * later choice of key, folder, body and notification. main() reads the file and builds the body;
 * it ends as waiting, is dropped, or goes on to send(), whose callback settles the outcome. On
 * every path uploadEnded() gets the same key(), so the fields must not change once the operation
 * is queued.
 */
#include "KAnalytics/BugSquashKit/Picker/KAAttachmentUploadOperation.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KAMultipartBody.h"
#include "KAnalytics/Logger/KALogText.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"

namespace kanalytics {

using Upload = KABugNetworkManager::Upload;

// Leaves logFilePath_ empty; an image is found by its feedback's folder and its attachment id
// alone.
std::shared_ptr<KAAttachmentUploadOperation> KAAttachmentUploadOperation::withAttachmentId(std::string feedbackId,
                                                                                           std::string attachmentId) {
  auto upload = std::make_shared<KAAttachmentUploadOperation>();
  upload->type_ = kImageType;
  upload->feedbackId_ = std::move(feedbackId);
  upload->attachmentId_ = std::move(attachmentId);
  return upload;
}

std::shared_ptr<KAAttachmentUploadOperation> KAAttachmentUploadOperation::withLogFilePath(std::string feedbackId,
                                                                                          std::string logFilePath) {
  auto upload = std::make_shared<KAAttachmentUploadOperation>();
  upload->type_ = kLogType;
  upload->feedbackId_ = std::move(feedbackId);
  upload->logFilePath_ = std::move(logFilePath);
  return upload;
}

// Must give the same text as imageKey() for an image, since callers without the operation can
// build the key that way: feedback "f1" and attachment "a2" make "f1/a2". A log is known by its
// whole path.
std::string KAAttachmentUploadOperation::key() const {
  return type_ == kImageType ? imageKey(feedbackId_, attachmentId_) : logFilePath_;
}

std::string KAAttachmentUploadOperation::imageKey(const std::string& feedbackId,
                                                  const std::string& attachmentId) {
  return feedbackId + "/" + attachmentId;
}

bool KAAttachmentUploadOperation::parseData(const nlohmann::json& answer) { return KANetworking::isSuccessStatus(answer); }

std::filesystem::path KAAttachmentUploadOperation::storedFolder() const {
  return type_ == kImageType ? KABugNetworkManager::feedbackFolder(feedbackId_)
                             : std::filesystem::path(logFilePath_).parent_path();
}

std::string KAAttachmentUploadOperation::storedName() const {
  return type_ == kImageType ? attachmentId_ : std::filesystem::path(logFilePath_).filename().string();
}

// An image is decoded and encoded again rather than sent as stored, so bytes that are no picture
// end here as absent. A log goes out as decoded text under its bare file name, without the folders
// of its path.
std::optional<std::string> KAAttachmentUploadOperation::body(const platform::Data& bytes) const {
  if (type_ == kImageType) {
    const auto image = platform::ui::Image::fromData(bytes);
    const auto jpeg = image ? platform::ui::jpegData(*image, kImageQuality) : std::nullopt;
    if (!jpeg) return std::nullopt;
    return KAMultipartBody::filePart("attachment", attachmentId_, std::string(jpeg->begin(), jpeg->end())) +
           KAMultipartBody::closing();
  }
  const auto text = KALogText::decode(bytes, KASystemProperties::getLogEncoding());
  if (!text) return std::nullopt;
  return KAMultipartBody::filePart("log", std::filesystem::path(logFilePath_).filename().string(), *text) +
         KAMultipartBody::closing();
}

void KAAttachmentUploadOperation::main() {
  using Failure = platform::KeptName::ReadFailure;
  // Starts as unreadable, so a failed read that reports no reason is kept for another try instead
  // of being dropped.
  auto failure = Failure::unreadable;
  const auto bytes = KALogText::readFile(storedFolder(), storedName(), &failure);
  // A file that is there but cannot be read now (no descriptor left, a failing disk) is neither
  // sent nor dropped: the next activation tries it again.
  if (!bytes && failure == Failure::unreadable) {
    KABugNetworkManager::sharedManager().uploadEnded(key(), Upload::waiting);
    return;
  }
  // One that holds no picture or no text, one past what a file may hold, and what is no file of
  // the report are never sent: they would only come back at every activation.
  const auto data = bytes ? body(*bytes) : std::nullopt;
  // Reached without bytes only when the failure was something other than unreadable; that case and
  // a body that cannot be built both end in a drop.
  if (!data) return drop();
  send(*data);
}

// Takes the file out of its report first and reports the end of the upload second, so the manager
// hears "dropped" when the removal has already been asked for.
void KAAttachmentUploadOperation::drop() const {
  auto& manager = KABugNetworkManager::sharedManager();
  if (type_ == kImageType) {
    manager.dropImage(feedbackId_, attachmentId_);
  } else {
    manager.dropLog(logFilePath_);
  }
  manager.uploadEnded(key(), Upload::dropped);
}

// For example, 404 gives true and the file is dropped, while 401, 429 and 503 give false and the
// file waits for a later pass.
bool KAAttachmentUploadOperation::isRefusedForGood(int httpStatus) {
  // The key, a timeout and too many requests are for now; any other refusal of the request is for
  // good, as a report the server does not know: the same file is refused again at every pass.
  return httpStatus >= 400 && httpStatus < 500 && httpStatus != 401 && httpStatus != 408 && httpStatus != 429;
}

// The callback holds a shared pointer to this operation, because the answer may come after main()
// has returned and still needs its key and ids. The operation must therefore be owned by a
// shared_ptr, as the factories ensure.
void KAAttachmentUploadOperation::send(const std::string& body) {
  const bool image = type_ == kImageType;
  const nlohmann::json info = image ? nlohmann::json{{"feedbackId", feedbackId_}, {"attachmentId", attachmentId_}}
                                    : nlohmann::json{{"logFilePath", logFilePath_}};
  const char* taken = image ? KABugNetworkManager::bImageUploadSuccessNotification
                            : KABugNetworkManager::bLogUploadSuccessNotification;
  KABugNetworkManager::postMultipart(
      KABugNetworkManager::baseAddress(KABugNetworkManager::kDefaultAttachmentBase) +
          "/api/kanalytic/v3/attachment?feedid=" + feedbackId_,
      body, std::nullopt,
      [upload = std::shared_ptr<const KAAttachmentUploadOperation>(shared_from_this()), taken, info](
          auto data, auto response, auto error) {
        // Checked before the body is looked at: a lasting refusal drops the file whatever the
        // answer says, and drop() reports the end itself, hence the return.
        if (!error && response && isRefusedForGood(response->statusCode())) return upload->drop();
        // Waiting is the default, so a network error, a missing body, malformed JSON or an answer
        // without the success status all keep the file for another try.
        auto outcome = Upload::waiting;
        if (!error && response && data) {
          const auto answer = platform::BoundedJSON::parse(*data);
          if (!answer.is_discarded() && parseData(answer)) outcome = Upload::taken;
        }
        // Observers are told of the success before the manager closes the upload; info carries the
        // ids or the path by which they find the file.
        if (outcome == Upload::taken) platform::NotificationCenter::defaultCenter().post(taken, nullptr, info);
        KABugNetworkManager::sharedManager().uploadEnded(upload->key(), outcome);
      });
}

}  // namespace kanalytics
