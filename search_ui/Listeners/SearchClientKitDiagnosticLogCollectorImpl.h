/*
 * Bridges two separate collector interfaces: the search client knows only its own base class, and
 * the overrides hand each line on to the host's collector. The object holds no host reference, so
 * it need not be replaced when the host changes its listeners.
 */
#pragma once

#include "search_client/Config/SearchClientKitDiagnosticLogCollector.h"

namespace searchkit {

// Repeats the search client's diagnostic lines to the host's collector of the moment.
class SearchClientKitDiagnosticLogCollectorImpl final : public searchclient::SearchClientKitDiagnosticLogCollector {
 public:
  void infoLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
               const std::string& logMsg) override;
  void debugLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                const std::string& logMsg) override;
  void warningLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                  const std::string& logMsg) override;
  void errorLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                const std::string& logMsg) override;
};

}  // namespace searchkit
