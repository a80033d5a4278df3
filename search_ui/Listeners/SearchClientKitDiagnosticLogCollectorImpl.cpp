/*
 * Passes each diagnostic line of the search client to the host's collector at the same level,
 * arguments unchanged. The collector is looked up again for every line, so one set or replaced
 * later is picked up from the next line on. A line that finds no collector is dropped, not queued.
 */
#include "search_ui/Listeners/SearchClientKitDiagnosticLogCollectorImpl.h"

#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitDiagnosticLogCollector.h"

namespace searchkit {
namespace {

// Gives null when the host has set no registry or has left this slot empty, which is why every
// caller tests the result. The returned strong reference lives through the caller's `if`
// statement, so the collector outlasts the call made on it.
std::shared_ptr<SearchKitDiagnosticLogCollector> hostLogCollector() {
  return hostListener(&SearchKitEventListeners::getDiagLogCollector);
}

}  // namespace

void SearchClientKitDiagnosticLogCollectorImpl::infoLog(const std::string& fileName, std::int64_t lineNumber,
                                                        const std::string& functionName, const std::string& logMsg) {
  if (const auto collector = hostLogCollector()) collector->infoLog(fileName, lineNumber, functionName, logMsg);
}

void SearchClientKitDiagnosticLogCollectorImpl::debugLog(const std::string& fileName, std::int64_t lineNumber,
                                                         const std::string& functionName, const std::string& logMsg) {
  if (const auto collector = hostLogCollector()) collector->debugLog(fileName, lineNumber, functionName, logMsg);
}

void SearchClientKitDiagnosticLogCollectorImpl::warningLog(const std::string& fileName, std::int64_t lineNumber,
                                                           const std::string& functionName,
                                                           const std::string& logMsg) {
  if (const auto collector = hostLogCollector()) collector->warningLog(fileName, lineNumber, functionName, logMsg);
}

void SearchClientKitDiagnosticLogCollectorImpl::errorLog(const std::string& fileName, std::int64_t lineNumber,
                                                         const std::string& functionName, const std::string& logMsg) {
  if (const auto collector = hostLogCollector()) collector->errorLog(fileName, lineNumber, functionName, logMsg);
}

}  // namespace searchkit
