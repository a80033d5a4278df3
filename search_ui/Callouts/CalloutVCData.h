#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "search_ui/Callouts/AttachmentData.h"
#include "search_ui/Callouts/AttachmentType.h"
#include "search_ui/Callouts/CalloutMetaData.h"
#include "search_ui/Callouts/TriboCommentData.h"

namespace searchclient {
class AbstractCalloutResult;
class CalloutRequestParams;
class SearchResultsMetaData;
}  // namespace searchclient

namespace searchkit {

class ResultViewModel;

// The loader of one web callout (mail, social-intranet post, help-desk ticket or solution, wiki
// page, help article): fills the header from the tapped row, asks the search client for the record,
// applies the answer and tells the screens with CalloutNotificationNames, the loader as sender.
// Made and driven on the main thread; its fields change only on the main queue and are read there.
class CalloutVCData : public std::enable_shared_from_this<CalloutVCData> {
 public:
  // What the screens were last told, for a screen that starts observing after the post.
  enum class Outcome { none, reloaded, failed };

  // Sends the service's request at once. A key of another service makes a loader that sends and
  // posts nothing; a row whose identifiers cannot make the request sends nothing and fails at once.
  static std::shared_ptr<CalloutVCData> make(
      platform::ui::IndexPath indexPath, std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData,
      std::string servicename, std::shared_ptr<ResultViewModel> resultViewModal);
  CalloutVCData(const CalloutVCData&) = delete;
  CalloutVCData& operator=(const CalloutVCData&) = delete;

  std::optional<std::string> subject;
  std::string serviceName;
  std::shared_ptr<CalloutMetaData> metaData = std::make_shared<CalloutMetaData>();
  std::shared_ptr<ResultViewModel> resultViewModal;
  std::optional<bool> hasAttachment;
  std::string finalContent;
  // Replaced only by an answer that has some.
  std::vector<AttachmentData> attachedFilesData;
  std::vector<TriboCommentData> triboComments;
  std::optional<std::string> opeingURL;
  // Its row is the request's click position.
  platform::ui::IndexPath indexPath;
  std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData;

  // A new header and a new request; an earlier request still in flight is applied when it answers.
  // The screens' retry calls it.
  void sendCalloutDataRequest();
  // Any thread. A screen that sees `reloaded` here moves to the main queue before it reads the
  // loader, as it does for the post.
  Outcome lastOutcome() const { return lastOutcome_.load(); }

  void setUpQuilloCallout();
  void setUpTriboCallout();
  void setUpHelpaCallout();
  void setUpLorraCallout();
  void setUpHelpPageCallout();

  // The addresses of a comma-separated list, without display names or angle brackets. Commas
  // inside double quotes belong to a display name.
  static std::vector<std::string> SplitStringintoArray(const std::string& str);
  // By the text after the last ".", case-sensitive.
  static AttachmentType getAttachmentFileType(const std::string& fileName);

 private:
  struct Passkey {};

 public:
  CalloutVCData(Passkey, platform::ui::IndexPath indexPath,
                std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData, std::string servicename,
                std::shared_ptr<ResultViewModel> resultViewModal);

 private:
  // Takes the record on the completion's thread and queues its updates; false when it is not the
  // service's record.
  using Applier = std::function<bool(const searchclient::AbstractCalloutResult&)>;

  // The completion holds the loader until it has run.
  void fetch(std::shared_ptr<const searchclient::CalloutRequestParams> params, Applier apply);
  // Any thread.
  void postReload();
  void postFailure();

  std::atomic<Outcome> lastOutcome_ = Outcome::none;
};

}  // namespace searchkit
