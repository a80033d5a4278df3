#pragma once

#include <cstdint>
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
  ~KACrashReportUploadOperation() override;

  std::int64_t reportId() const { return reportId_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  void setApiToken(std::string token) { apiToken_ = std::move(token); }
  void setUUID(std::string uuid) { UUID_ = std::move(uuid); }

  void main() override;
  // Body {"crashes": records}; a body that cannot be written sends nothing and is recorded as a
  // non-fatal error, so its report stays for a later send.
  void sendReports(const std::vector<nlohmann::json>& reports) const;

 private:
  std::int64_t reportId_ = 0;
  std::unique_ptr<nlohmann::json> crashReport_;
  std::string url_;
  std::string apiToken_;
  std::string UUID_;
};

}  // namespace kanalytics
