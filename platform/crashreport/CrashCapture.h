#pragma once

#include <filesystem>
#include <string>

namespace platform::crashreport {

// Writes one report file when the process dies of a fatal signal (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT, SIGTRAP) or an uncaught exception. Everything that can be prepared is prepared
// before any crash: the file's descriptor is open and the report's opening (with the user
// information) already serialised, so the signal handlers only write fixed texts and numbers and
// rename the file into the store. The process then dies of the signal as it would have.
class CrashCapture {
 public:
  // Called inside the crash handler once the report is written: async-signal-safe code only.
  using CrashCallback = void (*)();

  // Starts capture into `store`; again with capture running, only the opening changes.
  static void install(const std::filesystem::path& store, std::string opening);
  // The serialised start of every later report, up to its error section.
  static void setReportOpening(std::string opening);
  static bool isInstalled();
  // None by default.
  static void setOnCrash(CrashCallback callback);
  // The process's earlier handlers come back; for tests.
  static void uninstall();
  // Unfinished report files of processes that are gone.
  static void removeAbandonedFiles(const std::filesystem::path& store);
};

}  // namespace platform::crashreport
