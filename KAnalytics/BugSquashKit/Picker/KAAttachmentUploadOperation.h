#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/OperationQueue.h"

namespace kanalytics {

// Uploads one stored file of a feedback, an image (re-encoded as JPEG at 0.25) or a log, on a
// session of its own; a 2000 answer is announced with "ImageUploadSuccess" or "LogUploadSuccess"
// so that the file goes. A file that cannot be read, or that the server refuses for good, is
// dropped. The manager hears when the request is over, whatever the answer.
class KAAttachmentUploadOperation : public platform::Operation,
                                    public std::enable_shared_from_this<KAAttachmentUploadOperation> {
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
  // Whether an answer's HTTP status refuses the upload for good, so that sending it again is of no use.
  static bool isRefusedForGood(int httpStatus);

  // The request's body for the stored file's `bytes`; absent when they hold no picture, or no text
  // in the log encoding (then nothing is sent).
  std::optional<std::string> body(const platform::Data& bytes) const;

 private:
  // The folder of the stored file and its name there.
  std::filesystem::path storedFolder() const;
  std::string storedName() const;
  void send(const std::string& body);
  // Gives the file up: it goes from its report, and the manager hears so.
  void drop() const;

  std::string type_;
  std::string feedbackId_;
  std::string attachmentId_;
  std::string logFilePath_;
};

}  // namespace kanalytics
