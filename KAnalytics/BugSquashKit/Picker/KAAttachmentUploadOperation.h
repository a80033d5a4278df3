#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/OperationQueue.h"

namespace kanalytics {

// Uploads one stored file of a feedback, an image (re-encoded as JPEG at 0.25) or a log, on a
// session of its own; a 2000 answer is announced with "ImageUploadSuccess" or "LogUploadSuccess"
// so that the file goes. The manager hears when the request is over, whatever the answer.
class KAAttachmentUploadOperation : public platform::Operation {
 public:
  static constexpr const char* kImageType = "image";
  static constexpr const char* kLogType = "log";
  static constexpr double kImageQuality = 0.25;

  static std::shared_ptr<KAAttachmentUploadOperation> withAttachmentId(std::string feedbackId, std::string attachmentId);
  static std::shared_ptr<KAAttachmentUploadOperation> withLogFilePath(std::string feedbackId, std::string logFilePath);

  const std::string& type() const { return type_; }
  const std::string& feedbackId() const { return feedbackId_; }
  const std::string& attachmentId() const { return attachmentId_; }
  const std::string& logFilePath() const { return logFilePath_; }
  // What the manager knows this upload by while it is queued or under way.
  std::string key() const;
  // The key of the upload of a stored image.
  static std::string imageKey(const std::string& feedbackId, const std::string& attachmentId);

  void main() override;
  static bool parseData(const nlohmann::json& answer);

  // The request's body for the stored file's `bytes`; absent when they hold no picture, or no text
  // in the log encoding (then nothing is sent).
  std::optional<std::string> body(const platform::Data& bytes) const;

 private:
  // The folder of the stored file and its name there.
  std::filesystem::path storedFolder() const;
  std::string storedName() const;
  void uploadImage(const std::optional<std::string>& body);
  void uploadLogFile(const std::optional<std::string>& body);
  void send(const std::string& body, const char* successNotification, const nlohmann::json& info);

  std::string type_;
  std::string feedbackId_;
  std::string attachmentId_;
  std::string logFilePath_;
};

}  // namespace kanalytics
