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
  auto& manager = KABugNetworkManager::sharedManager();
  using Failure = platform::KeptName::ReadFailure;
  auto failure = Failure::unreadable;
  const auto bytes = KALogText::readFile(storedFolder(), storedName(), &failure);
  if (!bytes && failure == Failure::missing && type_ == kLogType) {
    manager.uploadEnded(key(), false);
    return;
  }
  // A file that is there but cannot be read now (no descriptor left, a failing disk) is neither
  // sent nor dropped: the next activation tries it again.
  if (!bytes && failure == Failure::unreadable) {
    manager.uploadEnded(key(), false);
    return;
  }
  const auto data = bytes ? body(*bytes) : std::nullopt;
  if (type_ == kImageType) {
    uploadImage(data);
  } else {
    uploadLogFile(data);
  }
}

void KAAttachmentUploadOperation::uploadImage(const std::optional<std::string>& body) {
  auto& manager = KABugNetworkManager::sharedManager();
  if (!body) {
    // A file that holds no picture is never sent: it would only delete itself unsent, or come back
    // at every activation.
    manager.dropUnreadableImage(feedbackId_, attachmentId_);
    manager.uploadEnded(key(), false);
    return;
  }
  send(*body, KABugNetworkManager::bImageUploadSuccessNotification,
       {{"feedbackId", feedbackId_}, {"attachmentId", attachmentId_}});
}

void KAAttachmentUploadOperation::uploadLogFile(const std::optional<std::string>& body) {
  auto& manager = KABugNetworkManager::sharedManager();
  if (!body) {
    manager.dropUnreadableLog(logFilePath_);
    manager.uploadEnded(key(), false);
    return;
  }
  send(*body, KABugNetworkManager::bLogUploadSuccessNotification, {{"logFilePath", logFilePath_}});
}

void KAAttachmentUploadOperation::send(const std::string& body, const char* successNotification,
                                       const nlohmann::json& info) {
  KABugNetworkManager::postMultipart(
      KABugNetworkManager::baseAddress(KABugNetworkManager::kDefaultAttachmentBase) +
          "/api/kanalytic/v3/attachment?feedid=" + feedbackId_,
      body, std::nullopt, [key = key(), successNotification, info](auto data, auto response, auto error) {
        bool taken = false;
        if (!error && response && data) {
          const auto answer = platform::BoundedJSON::parse(*data);
          taken = !answer.is_discarded() && parseData(answer);
          if (taken) platform::NotificationCenter::defaultCenter().post(successNotification, nullptr, info);
        }
        KABugNetworkManager::sharedManager().uploadEnded(key, taken);
      });
}

}  // namespace kanalytics
