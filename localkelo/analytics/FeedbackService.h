#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace localkelo {

class SearchScript;
class Server;

// The analytics server's feedback uploads. "addfeedback" takes a multipart report (the "feedinfo"
// part, optionally "dyninfo") under the API key, the default query, "uuid" and at most one address
// header ("mam" for a signed-in sender, "guestmam" for an anonymous one), and answers the new
// feedback id; "attachment?feedid=" takes one JPEG "attachment" or one "log" part of a known
// feedback. Accepted reports, attachments and logs are kept newest first within 8 MB of each kind,
// the newest whatever its size.
class FeedbackService {
 public:
  // How an endpoint answers well-formed requests; a refused one is not kept.
  enum class Answer {
    accept,
    refuseWithStatus,     // HTTP 200 with "status" 4000
    failWithServerError,  // HTTP 500 with "status" 4000
  };

  struct Attachment {
    std::string filename;
    std::string jpeg;
    int width = 0;
    int height = 0;
    // When it arrived, on the platform clock (milliseconds since 1970).
    std::int64_t receivedAt = 0;
  };
  struct Log {
    std::string filename;
    std::string text;
    std::int64_t receivedAt = 0;
  };
  struct Report {
    std::int64_t id = 0;
    std::optional<std::string> mam;
    std::optional<std::string> guestmam;
    std::optional<std::string> tag;
    std::string feedinfo;                // the "feedinfo" part's JSON text
    std::optional<std::string> dyninfo;  // the "dyninfo" part's JSON text
    std::string report;                  // "report", percent-decoded
    std::vector<Attachment> attachments;
    std::vector<Log> logs;
  };

  explicit FeedbackService(Server& server);
  ~FeedbackService();
  FeedbackService(const FeedbackService&) = delete;
  FeedbackService& operator=(const FeedbackService&) = delete;

  void setApiKey(std::string key);
  void setBundleIdentifier(std::string identifier);
  void setFeedbackAnswer(Answer answer);
  void setAttachmentAnswer(Answer answer);
  // The next well-formed attachment or log upload is answered HTTP 500 and not kept; later ones as
  // set above.
  void failNextAttachment();

  std::vector<Report> reports() const;
  // The numbers given out and the reports they name, without their files: kept across starts, so
  // that no number is given twice and a report's later files still find it.
  struct Numbering {
    std::int64_t nextId = 0;
    std::vector<Report> reports;
  };
  Numbering numbering() const;
  void restoreNumbering(Numbering numbering);
  // A client still keeps a report under `number`, given by an earlier run: the next report is
  // numbered past it. A number past 2^53 is none of ours and changes nothing.
  void numberAfter(std::int64_t number);
  // What the next reports' replies do: held, the app's send stays under way until released.
  SearchScript& reportScript();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace localkelo
