#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/foundation/OperationQueue.h"

namespace kanalytics {

// Uploads one crash record to the analytics server on a session of its own; an accepted upload
// is announced with "cUploadSuccessNotification" and the report's id, so that its report goes.
class KACrashReportUploadOperation : public platform::Operation {
 public:
  static constexpr const char* kUploadSuccessNotification = "cUploadSuccessNotification";

  // Takes the record's "reportID" out (0 when it has none) and keeps the rest to send.
  explicit KACrashReportUploadOperation(const nlohmann::json& crashRecord);
  // An upload that knows only the report's file name; it sends an empty list.
  static std::shared_ptr<KACrashReportUploadOperation> initWithFileName(std::string fileName);
  ~KACrashReportUploadOperation() override;

  const std::string& fileName() const { return fileName_; }
  // The record to send, without its "reportID".
  const nlohmann::json& crashReport() const { return *crashReport_; }
  std::int64_t reportId() const { return reportId_; }
  const std::string& url() const { return url_; }
  const std::string& apiToken() const { return apiToken_; }
  const std::string& UUID() const { return UUID_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  void setApiToken(std::string token) { apiToken_ = std::move(token); }
  void setUUID(std::string uuid) { UUID_ = std::move(uuid); }

  void main() override;
  // Body {"crashes": records}; a body that cannot be written sends nothing and is recorded as a
  // non-fatal error, so its report stays for a later send.
  void sendReports(const std::vector<nlohmann::json>& reports) const;
  // YES exactly for "status" 2000, as a number or a text.
  static void parseData(const nlohmann::json& answer, const std::function<void(bool)>& withSuccess);

 private:
  KACrashReportUploadOperation();

  std::string fileName_;
  std::int64_t reportId_ = 0;
  std::unique_ptr<nlohmann::json> crashReport_;
  std::string url_;
  std::string apiToken_;
  std::string UUID_;
};

}  // namespace kanalytics
