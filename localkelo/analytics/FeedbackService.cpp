/*
 * Serves the two feedback uploads: each request passes the header checks, then the query and
 * multipart checks, and only then the answer set for its endpoint, before anything is kept.
 * Reports, attachments and logs go to three separate logs, joined by the report's number when they
 * are read back. The state is shared with the server's handlers and guarded by one mutex, except
 * for the reply script, which runs outside it. A report has to be accepted before its files, since
 * an upload must name a number that is still kept.
 */
#include "localkelo/analytics/FeedbackService.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <variant>

#include "localkelo/KeptLog.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/StateRoom.h"
#include "localkelo/analytics/AnalyticsReply.h"
#include "localkelo/analytics/MultipartBody.h"
#include "localkelo/search/SearchScript.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/ui/ImageDecoding.h"

namespace localkelo {
namespace {

constexpr const char* kFeedbackPath = "/api/kanalytic/v3/addfeedback";
constexpr const char* kAttachmentPath = "/api/kanalytic/v3/attachment";
// Report numbers are counted up from a few thousand; counting on from near the end of the integers
// would overflow.
constexpr std::int64_t kLargestNumber = std::int64_t{1} << 53;

// The upload's keys are compared with this set as a whole, so one key too many is refused just as
// one missing is.
const std::set<std::string>& feedinfoKeys() {
  static const std::set<std::string> keys = {"screenname",   "sessionstarttime", "attachmentcount", "happendat",
                                             "wifistatus",   "orientation",      "batterystatus",   "report",
                                             "type",         "source"};
  return keys;
}

// Takes the text only if all of it is a number that fits 64 bits: "7001" and "-5" pass, while
// "70x", "+5", an empty text and an overflowing one are absent. Callers check the sign themselves.
std::optional<std::int64_t> decimal(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// Treats an empty header as a missing one, so an empty "mam" beside a filled "guestmam" does not
// count as two senders.
std::optional<std::string> presentHeader(const RecordedRequest& request, const char* name) {
  auto value = request.header(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// A part that states its "Content-Length" holds that many bytes, then at most a stray line end
// before its closing delimiter; false when it does not.
bool trimToLength(MultipartBody::Part& part) {
  const auto header = part.header("content-length");
  if (!header) return true;
  const auto length = decimal(header);
  // The sign is tested before the cast, which would turn a negative length into a huge one. The
  // size test keeps the `substr` below from throwing.
  if (!length || *length < 0 || static_cast<std::size_t>(*length) > part.data.size()) return false;
  // With a length of 5, "hello" and "hello" plus a line end both become "hello"; "hello!" is
  // refused.
  const auto rest = std::string_view(part.data).substr(static_cast<std::size_t>(*length));
  if (!rest.empty() && rest != "\r\n") return false;
  part.data.resize(static_cast<std::size_t>(*length));
  return true;
}

// A whole JPEG: its start-of-image marker and pixels that decode.
std::optional<platform::ui::Size> jpegSize(const std::string& bytes) {
  // The marker is checked first, so an image of another format is refused even if the decoder can
  // read it. The casts matter where `char` is signed: 0xFF would compare as -1.
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8)
    return std::nullopt;
  return platform::ui::decodedImageSize(platform::Data(bytes.begin(), bytes.end()));
}

// `data` reaches the client only with `accept`; the callers here come with one of the other
// answers and pass 0.
Response answerFor(FeedbackService::Answer answer, std::int64_t data) {
  switch (answer) {
    case FeedbackService::Answer::refuseWithStatus:
      return AnalyticsReply::refusal(200, "refused");
    case FeedbackService::Answer::failWithServerError:
      return AnalyticsReply::refusal(500, "refused");
    case FeedbackService::Answer::accept:
      break;
  }
  return AnalyticsReply::success(data);
}

// A report's file, kept apart from it, so that each upload counts against what is kept as it comes.
template <typename File>
struct KeptFile {
  std::int64_t reportId = 0;
  File file;
};

// A text as the server's saved state writes it: escaped, never shorter than it is.
std::size_t savedBytesOf(const std::string& text) {
  // Counts the text as JSON, quotes and escapes included, since a text full of quotes or line ends
  // takes more room saved than in memory.
  return platform::JSONText::of(nlohmann::json(text)).size();
}
std::size_t savedBytesOf(const std::optional<std::string>& text) { return text ? savedBytesOf(*text) : 0; }

static_assert(kKeptLogBytes < StateRoom::kStateBytes,
              "the reports leave room for the rest of the saved state");

// What a report costs where it is kept: in memory and in the saved state, where its texts take more
// and the rest less than the report does here. The reports kept so stay within what the saved state
// is read with.
std::size_t keptBytesOf(const FeedbackService::Report& report) {
  // `sizeof` covers the number and the fixed part of each member. The attachment and log lists are
  // not counted, as a report is kept with them empty and its files are charged to their own logs.
  return sizeof report + savedBytesOf(report.mam) + savedBytesOf(report.guestmam) + savedBytesOf(report.tag) +
         savedBytesOf(report.feedinfo) + savedBytesOf(report.dyninfo) + savedBytesOf(report.report);
}

// Files are not part of the numbering that is saved, so their raw sizes count, without JSON
// escaping.
std::size_t keptBytesOf(const KeptFile<FeedbackService::Attachment>& kept) {
  return sizeof kept + kept.file.filename.size() + kept.file.jpeg.size();
}

std::size_t keptBytesOf(const KeptFile<FeedbackService::Log>& kept) {
  return sizeof kept + kept.file.filename.size() + kept.file.text.size();
}

// Puts each kept file in the report it came for, in the order it came; the files of a report no
// longer kept are left out. The reports come in the order of their ids.
template <typename File>
void fileInto(std::vector<FeedbackService::Report>& reports, std::vector<KeptFile<File>> files,
              std::vector<File> FeedbackService::Report::*list) {
  for (auto& kept : files) {
    // `lower_bound` gives the first id not below the wanted one, so the match has to be confirmed:
    // with reports 7001 and 7003 kept, a file for 7002 lands on 7003 and is dropped. An unsorted
    // list would make the search miss reports.
    const auto report = std::ranges::lower_bound(reports, kept.reportId, {}, &FeedbackService::Report::id);
    if (report != reports.end() && report->id == kept.reportId)
      ((*report).*list).push_back(std::move(kept.file));
  }
}

}  // namespace

// Reports and their files are kept newest first within each kind's bytes.
struct FeedbackService::State {
  // Guards the fields below except `reportScript`. The request handlers and the service's setters
  // and getters take it themselves; the helpers called from `feedback` and `attachment` rely on
  // their caller holding it, as the mutex is not recursive.
  mutable std::mutex mutex;
  std::string apiKey;
  std::string bundleIdentifier;
  Answer feedbackAnswer = Answer::accept;
  Answer attachmentAnswer = Answer::accept;
  // Failures still owed. Calls to `failNextAttachment` add up, so two calls fail two uploads.
  int attachmentsToFail = 0;
  KeptLog<Report> reports{kKeptLogBytes, [](const Report& report) { return keptBytesOf(report); }};
  KeptLog<KeptFile<Attachment>> attachments{
      kKeptLogBytes, [](const KeptFile<Attachment>& kept) { return keptBytesOf(kept); }};
  KeptLog<KeptFile<Log>> logs{kKeptLogBytes, [](const KeptFile<Log>& kept) { return keptBytesOf(kept); }};
  // Only ever raised, by an accepted report, a restore or `numberAfter`; lowering it could give a
  // number twice.
  std::int64_t nextId = 7001;
  SearchScript reportScript;

  std::optional<Response> refusalOfHeaders(const RecordedRequest& request) const {
    // A missing header is an empty optional, which equals no string, so a request without "kak" is
    // refused whatever the key is.
    if (request.header("kak") != apiKey) return AnalyticsReply::refusal(401, "unknown API key");
    if (!presentHeader(request, "uuid")) return AnalyticsReply::refusal(400, "\"uuid\" header missing");
    return std::nullopt;
  }

  // The body's parts, or the refusal of a body that is not multipart form data.
  static std::variant<std::vector<MultipartBody::Part>, Response> partsOf(const RecordedRequest& request) {
    const auto boundary = MultipartBody::boundaryOf(request.header("Content-Type").value_or(""));
    if (!boundary) return AnalyticsReply::refusal(400, "not multipart form data");
    auto parsed = MultipartBody::parse(request.body, *boundary);
    if (parsed.fault) return AnalyticsReply::refusal(400, *parsed.fault);
    for (auto& part : parsed.parts) {
      // Cuts the part in place, so the checks and the logs that follow see only the stated bytes.
      if (!trimToLength(part)) return AnalyticsReply::refusal(400, "a part's Content-Length is wrong");
    }
    return std::move(parsed.parts);
  }

  Response feedback(const RecordedRequest& request) {
    // Held from the checks to the append, so numbers are given and reports appended in the same
    // order. `fileInto` needs that ascending order for its search.
    std::lock_guard lock(mutex);
    if (auto refusal = refusalOfHeaders(request)) return *refusal;
    // A missing "mode" and one that is no number both come out absent, and are refused like one
    // out of range.
    const auto mode = decimal(request.queryItem("mode"));
    if (!mode || *mode < 0 || *mode > 2) return AnalyticsReply::refusal(400, "\"mode\" must be 0, 1 or 2");
    if (request.queryItem("identifier") != bundleIdentifier) return AnalyticsReply::refusal(400, "unknown app identifier");
    Report report;
    report.mam = presentHeader(request, "mam");
    report.guestmam = presentHeader(request, "guestmam");
    if (report.mam && report.guestmam) return AnalyticsReply::refusal(400, "both \"mam\" and \"guestmam\"");
    report.tag = request.queryItem("tag");
    auto parts = partsOf(request);
    if (auto* refusal = std::get_if<Response>(&parts)) return std::move(*refusal);
    for (const auto& part : std::get<std::vector<MultipartBody::Part>>(parts)) {
      const auto json = platform::BoundedJSON::parse(part.data);
      // The empty `feedinfo` marks that none has come yet. The parts may come in either order, but
      // a second one of the same name falls through to the refusal at the end.
      if (part.name == "feedinfo" && report.feedinfo.empty()) {
        // Each `contains` has to come before its lookup: on a const JSON object, `[]` with a
        // missing key is undefined.
        if (!json.is_object() || !json.contains("deviceinfo") || !json["deviceinfo"].is_object() ||
            !json.contains("feedinfo") || !json["feedinfo"].is_object())
          return AnalyticsReply::refusal(400, "\"feedinfo\" lacks \"deviceinfo\" or \"feedinfo\"");
        const auto& info = json["feedinfo"];
        std::set<std::string> keys;
        for (const auto& item : info.items()) keys.insert(item.key());
        // The key comparison comes first because it proves that "report" is there before the const
        // lookup reads it.
        if (keys != feedinfoKeys() || !info["report"].is_string())
          return AnalyticsReply::refusal(400, "\"feedinfo\" must hold its ten keys");
        const auto decoded = platform::PercentEncoding::decode(info["report"].get<std::string>());
        if (!decoded) return AnalyticsReply::refusal(400, "\"report\" is not percent-encoded");
        report.report = *decoded;
        // The part is kept as it was sent, with "report" still percent-encoded; the decoded text
        // is held beside it.
        report.feedinfo = part.data;
      } else if (part.name == "dyninfo" && !report.dyninfo) {
        if (!json.is_object() || !json.contains("diagnosticinfo"))
          return AnalyticsReply::refusal(400, "\"dyninfo\" lacks \"diagnosticinfo\"");
        report.dyninfo = part.data;
      } else {
        return AnalyticsReply::refusal(400, "unexpected part \"" + part.name + "\"");
      }
    }
    if (report.feedinfo.empty()) return AnalyticsReply::refusal(400, "no \"feedinfo\" part");
    // The log would keep it alone, whatever its size, past what the saved state is read with.
    if (keptBytesOf(report) > kKeptLogBytes) {
      return AnalyticsReply::refusal(413, "the report takes more than the " +
                                              std::to_string(kKeptLogBytes / (1024 * 1024)) +
                                              " MiB the server keeps of reports");
    }
    // Comes after all the checks, so a malformed report gets its own refusal whatever answer is
    // set, and before the number is taken: if 7001 is next and this report is turned away, the
    // next accepted one is still 7001.
    if (feedbackAnswer != Answer::accept) return answerFor(feedbackAnswer, 0);
    report.id = nextId++;
    // Copied out because the report is moved into the log before the reply is built.
    const auto id = report.id;
    reports.append(std::move(report));
    return AnalyticsReply::success(id);
  }

  // How the next well-formed upload is answered: a failure scripted for it once, else as set.
  Answer nextAttachmentAnswer() {
    // Uses up one owed failure per call, so an upload must ask only once. With two owed, two
    // uploads get HTTP 500 and the third gets `attachmentAnswer` again.
    if (attachmentsToFail == 0) return attachmentAnswer;
    --attachmentsToFail;
    return Answer::failWithServerError;
  }

  Response attachment(const RecordedRequest& request) {
    std::lock_guard lock(mutex);
    if (auto refusal = refusalOfHeaders(request)) return *refusal;
    if (presentHeader(request, "mam") || presentHeader(request, "guestmam"))
      return AnalyticsReply::refusal(400, "an attachment carries no address");
    const auto id = decimal(request.queryItem("feedid"));
    // A report that has been dropped to make room is as unknown here as one never given out, so
    // files are not taken for it.
    if (!id || !reports.contains([&](const Report& kept) { return kept.id == *id; }))
      return AnalyticsReply::refusal(400, "unknown \"feedid\"");
    auto parts = partsOf(request);
    if (auto* refusal = std::get_if<Response>(&parts)) return std::move(*refusal);
    const auto& list = std::get<std::vector<MultipartBody::Part>>(parts);
    if (list.size() != 1 || !list.front().filename || list.front().filename->empty())
      return AnalyticsReply::refusal(400, "one named file part is wanted");
    const auto& part = list.front();
    if (part.name == "attachment") {
      // Checked before the answer is drawn, so a broken image does not use up a failure meant for
      // a well-formed upload.
      const auto size = jpegSize(part.data);
      if (!size) return AnalyticsReply::refusal(400, "the attachment is no JPEG");
      if (const auto answer = nextAttachmentAnswer(); answer != Answer::accept) return answerFor(answer, 0);
      // The size kept is the one the decoder found, not one the client states.
      attachments.append({*id,
                          {*part.filename, part.data, static_cast<int>(size->width),
                           static_cast<int>(size->height), platform::Clock::current()->nowMilliseconds()}});
    } else if (part.name == "log") {
      // A log's content is not checked; a filename and the right part name are enough.
      if (const auto answer = nextAttachmentAnswer(); answer != Answer::accept) return answerFor(answer, 0);
      logs.append({*id, {*part.filename, part.data, platform::Clock::current()->nowMilliseconds()}});
    } else {
      return AnalyticsReply::refusal(400, "unexpected part \"" + part.name + "\"");
    }
    return AnalyticsReply::success(0);
  }
};

// The handlers hold the state by shared pointer, so a request still running when the service is
// destroyed keeps it alive.
FeedbackService::FeedbackService(Server& server) : state_(std::make_shared<State>()) {
  server.handle("POST", kFeedbackPath, [state = state_](const RecordedRequest& request) {
    // `feedback` has released the mutex by the time the script gets the response, so a held reply
    // does not block other uploads or the setters.
    return state->reportScript.apply(state->feedback(request));
  });
  server.handle("POST", kAttachmentPath,
                [state = state_](const RecordedRequest& request) { return state->attachment(request); });
}

// A held reply goes out: the server stops without waiting for a release.
FeedbackService::~FeedbackService() { state_->reportScript.stop(); }

void FeedbackService::setApiKey(std::string key) {
  std::lock_guard lock(state_->mutex);
  state_->apiKey = std::move(key);
}

void FeedbackService::setBundleIdentifier(std::string identifier) {
  std::lock_guard lock(state_->mutex);
  state_->bundleIdentifier = std::move(identifier);
}

void FeedbackService::setFeedbackAnswer(Answer answer) {
  std::lock_guard lock(state_->mutex);
  state_->feedbackAnswer = answer;
}

void FeedbackService::setAttachmentAnswer(Answer answer) {
  std::lock_guard lock(state_->mutex);
  state_->attachmentAnswer = answer;
}

void FeedbackService::failNextAttachment() {
  std::lock_guard lock(state_->mutex);
  ++state_->attachmentsToFail;
}

SearchScript& FeedbackService::reportScript() { return state_->reportScript; }

FeedbackService::Numbering FeedbackService::numbering() const {
  std::lock_guard lock(state_->mutex);
  // The reports come without files, as those lie in the other two logs.
  return {state_->nextId, state_->reports.entries()};
}

void FeedbackService::restoreNumbering(Numbering numbering) {
  std::lock_guard lock(state_->mutex);
  // Takes the highest of the present number, the saved one and one past each restored report: with
  // 7001 here, 7005 saved and a report 7009, the next is 7010. The reports must come in ascending
  // order of id, as `fileInto` searches them so.
  state_->nextId = std::max(state_->nextId, numbering.nextId);
  state_->reports.clear();
  for (auto& report : numbering.reports) {
    state_->nextId = std::max(state_->nextId, report.id + 1);
    state_->reports.append(std::move(report));
  }
}

void FeedbackService::numberAfter(std::int64_t number) {
  // The bound is tested before adding 1, so the sum cannot overflow. Within it, 7500 makes the
  // next number at least 7501, while a number already passed changes nothing.
  if (number < 0 || number > kLargestNumber) return;
  std::lock_guard lock(state_->mutex);
  state_->nextId = std::max(state_->nextId, number + 1);
}

std::vector<FeedbackService::Report> FeedbackService::reports() const {
  std::lock_guard lock(state_->mutex);
  // Works on a copy: the files are joined to the caller's reports, and those in the log stay
  // without them.
  auto reports = state_->reports.entries();
  fileInto(reports, state_->attachments.entries(), &Report::attachments);
  fileInto(reports, state_->logs.entries(), &Report::logs);
  return reports;
}

}  // namespace localkelo
