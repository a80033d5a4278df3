/*
 * Puts log lines behind the logger singleton's switches and reads the bundle's background modes.
 * An internal line passes two checks, shouldDetailLog here and then shouldLog inside
 * KLogExtension, so detail alone writes nothing.
 */
#include "KAnalytics/Logger/KLogExtension.h"

#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"

namespace kanalytics {

void KLogExtension(const char* file, int line, const char* /*function*/, const std::string& type,
                   const std::string& message) {
  auto& log = KALog::getInstance();
  if (log.shouldLog()) log.logExtension(file, line, type, message);
}

void KLogExtensionInternal(const char* file, int line, const char* function, const std::string& type,
                           const std::string& message) {
  if (KALog::getInstance().shouldDetailLog()) KLogExtension(file, line, function, type, message);
}

bool checkIfAppCanRunInBackground() {
  const auto modes = KABundle::getMainBundle().objectForInfoDictionaryKey("UIBackgroundModes");
  const auto* list = modes ? modes->arrayValue() : nullptr;
  if (!list) return false;
  for (const auto& mode : *list) {
    // One non-empty string is enough; which mode it names is not examined.
    if (const auto* text = mode.stringValue(); text && !text->empty()) return true;
  }
  return false;
}

}  // namespace kanalytics
