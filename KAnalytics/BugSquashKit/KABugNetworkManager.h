#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/NotificationToken.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/net/URLSession.h"

namespace platform {
class OperationQueue;
}
namespace platform::ui {
class Image;
}

namespace kanalytics {

// Sends a feedback report to the analytics server, then, once the server has given the report its
// id, stores the report's images and the app's logs under that id and uploads them one by one, 5 s
// apart, deleting each as the server confirms it. Whatever is left is sent again by the next
// attachment pass. The report's answer and the confirmations arrive on session threads; the
// stored files are scheduled on the main thread.
class KABugNetworkManager {
 public:
  static constexpr const char* bSuccessNotification = "BugSuccess";
  static constexpr const char* bFailureNotification = "BugFailure";
  static constexpr const char* bImageUploadSuccessNotification = "ImageUploadSuccess";
  static constexpr const char* bLogUploadSuccessNotification = "LogUploadSuccess";
  static constexpr const char* bClosedScreenNotification = "KBugClosed";
  static constexpr const char* kLogFolder = "Logfiles";
  // Used while the kit has no server host.
  static constexpr const char* kDefaultFeedbackBase = "https://analytics.kelo.com";
  static constexpr const char* kDefaultAttachmentBase = "https://analytics-proxy.kelo.com";

  using Images = std::vector<std::shared_ptr<const platform::ui::Image>>;
  using Completion = std::function<void(bool)>;
  // What became of a stored file's upload: the server took it, it waits for the next pass, or it
  // was given up (it could not be read, or the server refused it for good) and is gone.
  enum class Upload { taken, waiting, dropped };
  // What became of a new report's pictures and logs at their first try: those the server did not
  // take, still waiting or given up.
  struct FilesTried {
    std::size_t picturesWaiting = 0;
    std::size_t logsWaiting = 0;
    std::size_t picturesDropped = 0;
    std::size_t logsDropped = 0;
    bool allTaken() const { return picturesWaiting + logsWaiting + picturesDropped + logsDropped == 0; }
  };
  using FilesTriedCompletion = std::function<void(const FilesTried&)>;

  static KABugNetworkManager& sharedManager();
  // A fresh manager for a new process in tests.
  static void resetSharedManager();
  ~KABugNetworkManager();

  // Exactly one of the blocks is called, on the answer's thread, or on the caller's when nothing
  // was sent. After `onSuccess`, `onFilesTried` (when given) hears once each of the report's files,
  // pictures and logs alike, has been tried once, on the thread that ended the last try, what
  // became of those the server did not take.
  void sendFeedback(const std::string& report, const Images& withImages,
                    const std::optional<std::string>& screenName, const std::optional<std::string>& email,
                    bool attachLog, bool attachDignoInfo, std::int64_t actionType, std::int64_t feedbackType,
                    const std::optional<std::string>& tag, Completion onSuccess, Completion onFailure,
                    FilesTriedCompletion onFilesTried = {});
  // Main thread: schedules every stored file of the feedback not already on its way.
  void uploadAttachmentsForFeedback(const std::string& feedbackId);
  // Main thread: moves the logs of `logDirPath` beside the feedback (unless they are there) and
  // schedules them.
  void uploadCustomLogs(const std::string& feedbackId, const std::filesystem::path& logDirPath);

  // The id of an accepted answer ("status" 2000), else 0.
  static std::int64_t parseData(const nlohmann::json& answer);
  std::string setNewDefaultParams() const;
  static std::string encodeURLParams(const std::string& text);
  static std::string newImageName();
  // The names a stored report's info lists, as they are kept; each names a file only once it is
  // taken as a plain name of the report's folder.
  static std::vector<std::string> storedImageNames(const platform::PropertyValue::Dictionary& info);
  // The feedback's folder under the stored-feedback root.
  static std::filesystem::path feedbackFolder(const std::string& feedbackId);

  // The kit's server host as "https://" address, else `fallback`.
  static std::string baseAddress(const char* fallback);
  // A multipart POST with the kit's key and the device's "uuid" (and the address header when
  // given), on a session of its own; the completion runs on the session's queue.
  using Header = std::pair<std::string, std::string>;
  static void postMultipart(const std::string& url, const std::string& body, const std::optional<Header>& address,
                            platform::net::URLSession::DataCompletion completion);

  // Called by an upload when its request is over, whatever the answer: its file, unless taken or
  // dropped, may be scheduled again.
  void uploadEnded(const std::string& key, Upload outcome);
  // An image or log that cannot be read, or that the server refused for good, is dropped from its
  // feedback so that it is not tried again; only a regular file of the report's folder is deleted.
  void dropImage(const std::string& feedbackId, const std::string& attachmentId);
  void dropLog(const std::filesystem::path& logFilePath);
  // How many uploads are queued or under way.
  std::size_t pendingUploads() const;

 private:
  KABugNetworkManager();
  void handleFeedbackAnswer(std::int64_t feedbackId, const Images& images, bool attachLog,
                            const Completion& onSuccess, const FilesTriedCompletion& onFilesTried);
  void schedule(const std::string& feedbackId, const std::string& key, std::shared_ptr<class KAAttachmentUploadOperation> upload,
                std::size_t index);
  void imageUploadSuccess(const nlohmann::json& info);
  // Whether the report's folder is one the SDK stored: a plain id naming a folder, not a link.
  static bool isStoredFeedback(const std::string& feedbackId);
  // Takes the names off the report's list; the report's images go with the last.
  void forgetImages(const std::string& feedbackId, const std::vector<std::string>& forgotten);
  // Removes the feedback's images and info; the folder too unless logs still wait in it.
  void removeFeedbackImages(const std::string& feedbackId);

  // A new report's files, each until its first upload ends, and the sender to tell then. Files are
  // added as they are scheduled, until the report's scheduling is over.
  struct FirstTries {
    std::map<std::string, bool> underWay;  // key → whether it is a log
    FilesTried tried;
    bool scheduling = true;
    FilesTriedCompletion onFilesTried;
  };
  // Main thread: the report's files are all scheduled; the sender hears once the last has ended.
  void filesScheduled(const std::string& feedbackId);

  std::shared_ptr<platform::OperationQueue> operationQueue_;
  std::vector<platform::NotificationToken> observations_;
  mutable std::mutex mutex_;
  std::set<std::string> scheduled_;
  std::map<std::string, FirstTries> firstTries_;
};

}  // namespace kanalytics
