#pragma once

#include <string>

namespace kanalytics {

// One line for the log file and standard output ("time [type] file:line message"), while the
// host's log switch is on and the type's level passes the logger's threshold. The function name is
// taken and not written.
void KLogExtension(const char* file, int line, const char* function, const std::string& type,
                   const std::string& message);
// The SDK's own diagnostic lines: written as above only while the host also asks for the detail.
void KLogExtensionInternal(const char* file, int line, const char* function, const std::string& type,
                           const std::string& message);
// Whether the host app declares a background mode, so that it may write while the phone is locked.
bool checkIfAppCanRunInBackground();

}  // namespace kanalytics
