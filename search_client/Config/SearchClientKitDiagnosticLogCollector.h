#pragma once

#include <cstdint>
#include <string>

namespace searchclient {

// Implemented by the host to collect the client's diagnostics. The client keeps one but writes its
// log to the console only.
class SearchClientKitDiagnosticLogCollector {
 public:
  virtual ~SearchClientKitDiagnosticLogCollector() = default;

  virtual void infoLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                       const std::string& logMsg) = 0;
  virtual void debugLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                        const std::string& logMsg) = 0;
  virtual void warningLog(const std::string& fileName, std::int64_t lineNumber,
                          const std::string& functionName, const std::string& logMsg) = 0;
  virtual void errorLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName,
                        const std::string& logMsg) = 0;
};

}  // namespace searchclient
