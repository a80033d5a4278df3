#pragma once

#include <string>

#include "platform/crashreport/CrashReportFilter.h"

namespace platform::crashreport {

enum class AppleReportStyle { unsymbolicated, partiallySymbolicated, symbolicated, symbolicatedSideBySide };

// Turns reports into crash-log text; a report of another major version is left out.
class AppleFormatFilter : public CrashReportFilter {
 public:
  explicit AppleFormatFilter(AppleReportStyle style) : style_(style) {}

  AppleReportStyle style() const { return style_; }
  // The report's major format version, 0 when it has none.
  static int majorVersion(const nlohmann::json& report);
  // Throws std::runtime_error when the report lacks what the text needs.
  virtual std::string toAppleFormat(const nlohmann::json& report) const;
  void filterReports(const std::vector<nlohmann::json>& reports, Completion onCompletion) override;

 private:
  AppleReportStyle style_;
};

}  // namespace platform::crashreport
