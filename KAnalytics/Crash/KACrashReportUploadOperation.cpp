#include "KAnalytics/Crash/KACrashReportUploadOperation.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "KAnalytics/Logger/KLogExtension.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KANetworking.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"

namespace kanalytics {
namespace {

constexpr std::chrono::seconds kUploadTimeout{120};
constexpr const char* kReportIdKey = "reportID";

}  // namespace

KACrashReportUploadOperation::KACrashReportUploadOperation(const nlohmann::json& crashRecord)
    : crashReport_(std::make_unique<nlohmann::json>(crashRecord)) {
  if (const auto id = crashReport_->find(kReportIdKey); id != crashReport_->end()) {
    if (id->is_number_integer()) reportId_ = id->get<std::int64_t>();
    crashReport_->erase(kReportIdKey);
  }
}

KACrashReportUploadOperation::~KACrashReportUploadOperation() = default;

void KACrashReportUploadOperation::main() { sendReports({*crashReport_}); }

void KACrashReportUploadOperation::sendReports(const std::vector<nlohmann::json>& reports) const {
  std::string body;
  try {
    body = nlohmann::json{{"crashes", reports}}.dump();
  } catch (const nlohmann::json::exception& failure) {
    KLogExtensionInternal(__FILE__, __LINE__, __func__, "verbose",
                          std::string("KACrashReportUploadOperation exception encoding crash data: ") + failure.what());
    KAEngine::sharedInstance().trackException({"JSONSerialization", failure.what(), std::nullopt});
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
  session
      ->dataTask(request,
                 [reportId = reportId_](auto data, auto response, auto error) {
                   if (error || !response || !data) return;
                   const auto reply = platform::BoundedJSON::parse(*data);
                   if (!KANetworking::isSuccessStatus(reply)) return;
                   platform::NotificationCenter::defaultCenter().post(kUploadSuccessNotification, &reportId);
                 })
      ->resume();
  session->finishTasksAndInvalidate();
}

}  // namespace kanalytics
