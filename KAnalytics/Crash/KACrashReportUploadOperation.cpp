/*
 * Sends one crash record as a JSON POST and posts a notification only when the server accepts it.
 * Construction separates the id from the record; main wraps the rest in a list for sendReports,
 * which builds the request from the url, token and uuid, so these must be set before the operation
 * runs. The reply handler works from its own copy of the id. Encoding, transport and parsing
 * failures are logged and post nothing.
 */
#include "KAnalytics/Crash/KACrashReportUploadOperation.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "KAnalytics/Logger/KLogExtension.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KANetworking.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"

namespace kanalytics {
namespace {

constexpr std::chrono::seconds kUploadTimeout{120};
constexpr const char* kReportIdKey = "reportID";

void log(const std::string& line) { KLogExtensionInternal(__FILE__, __LINE__, "sendReports", "debug", line); }

}  // namespace

KACrashReportUploadOperation::KACrashReportUploadOperation(const nlohmann::json& crashRecord)
    : crashReport_(std::make_unique<nlohmann::json>(crashRecord)) {
  // An id that is not an integer, such as the text "7", is erased from the record too, but leaves
  // reportId_ at 0.
  if (const auto id = crashReport_->find(kReportIdKey); id != crashReport_->end()) {
    if (id->is_number_integer()) reportId_ = id->get<std::int64_t>();
    crashReport_->erase(kReportIdKey);
  }
}

// The record starts as JSON null, which main takes as "nothing to send".
KACrashReportUploadOperation::KACrashReportUploadOperation() : crashReport_(std::make_unique<nlohmann::json>()) {}

std::shared_ptr<KACrashReportUploadOperation> KACrashReportUploadOperation::initWithFileName(std::string fileName) {
  // The default constructor is private, so make_shared could not reach it.
  std::shared_ptr<KACrashReportUploadOperation> upload(new KACrashReportUploadOperation());
  upload->fileName_ = std::move(fileName);
  return upload;
}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// complete type to delete it.
KACrashReportUploadOperation::~KACrashReportUploadOperation() = default;

void KACrashReportUploadOperation::main() {
  if (crashReport_->is_null()) return sendReports({});
  sendReports({*crashReport_});
}

// Calls withSuccess once, before returning, with false for a refused answer as well.
void KACrashReportUploadOperation::parseData(const nlohmann::json& answer, const std::function<void(bool)>& withSuccess) {
  withSuccess(KANetworking::isSuccessStatus(answer));
}

void KACrashReportUploadOperation::sendReports(const std::vector<nlohmann::json>& reports) const {
  std::string body;
  try {
    // dump throws when a string in the record is not valid UTF-8; the return below then comes
    // before any request exists.
    body = nlohmann::json{{"crashes", reports}}.dump();
  } catch (const nlohmann::json::exception& failure) {
    KLogExtensionInternal(__FILE__, __LINE__, __func__, "verbose",
                          std::string("KACrashReportUploadOperation exception encoding crash data: ") + failure.what());
    KAEngine::getInstance().trackException({"JSONSerialization", failure.what(), std::nullopt});
    return;
  }
  platform::net::URLRequest request(url_);
  request.setHTTPMethod("POST");
  request.setTimeoutInterval(kUploadTimeout);
  if (const auto agent = KANetworking::sharedManager().userAgent(); !agent.empty()) request.setValue(agent, "User-Agent");
  request.setValue(apiToken_, "kak");
  request.setValue(UUID_, "uuid");
  request.setValue("application/json", "Content-Type");
  request.setValue("application/json", "Accept");
  request.setHTTPBody(platform::dataFromString(body));
  KLogExtensionInternal(__FILE__, __LINE__, __func__, "debug", "Request made -> " + url_);

  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.timeoutIntervalForRequest = kUploadTimeout;
  configuration.timeoutIntervalForResource = kUploadTimeout;
  const auto session = platform::net::URLSession::sessionWithConfiguration(configuration);
  // The handler captures the id by value and not the operation, so it does not depend on the
  // operation still being alive when the reply comes.
  session
      ->dataTask(request,
                 [reportId = reportId_](auto data, auto response, auto error) {
                   if (response) log("Response received -> " + response->url());
                   // A missing response without an error is logged as the general network error.
                   if (error || !response) return log("Error while uploading crash report -> " + error.value_or(KANetworking::networkError()).localizedDescription());
                   const auto reply = platform::BoundedJSON::parse(data.value_or(platform::Data{}));
                   if (reply.is_discarded()) return log("Error while parsing crash upload response -> " + response->url());
                   log("Data received -> " + platform::JSONText::of(reply));
                   // The notification carries a pointer into this closure, so an observer that
                   // needs the id later must copy it.
                   parseData(reply, [reportId](bool accepted) {
                     if (accepted)
                       platform::NotificationCenter::defaultCenter().post(kUploadSuccessNotification, &reportId);
                   });
                 })
      ->resume();
  // Must follow resume: the session takes no new tasks, while the one already started runs to its
  // end.
  session->finishTasksAndInvalidate();
}

}  // namespace kanalytics
