/*
 * Defines the interface through which log lines reach the host, with the severity told by the
 * method called rather than by an argument. SearchKitEventListeners holds one implementation by
 * shared pointer. Two raising threads can call it at once, so an implementation guards its own
 * state.
 */
#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears diagnostic lines; called on the raiser's thread.
class SearchKitDiagnosticLogCollector {
 public:
  virtual ~SearchKitDiagnosticLogCollector() = default;
  virtual void infoLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName, const std::string& logMsg) = 0;
  virtual void debugLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName, const std::string& logMsg) = 0;
  virtual void warningLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName, const std::string& logMsg) = 0;
  virtual void errorLog(const std::string& fileName, std::int64_t lineNumber, const std::string& functionName, const std::string& logMsg) = 0;
};

}  // namespace searchkit
