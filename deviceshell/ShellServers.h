#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deviceshell/ShellOptions.h"

namespace localkelo {
class AccountsService;
class AnalyticsService;
class KeptServerState;
class LocalKelo;
class ReplyHolds;
class SearchScript;
}  // namespace localkelo

namespace deviceshell {

// Where the app's Kelo hosts connect while the shell runs: to the local servers started in the
// shell (their hosts routed to them and their authority trusted), or to the addresses given (and
// the authority named, if any). The embedded servers keep what they learn in a folder of the
// device directory (`kStateFolder`), read when they start and written as it changes, so that a
// kept phone stays known to them, however the last run ended. The routes are dropped when it goes.
class ShellServers {
 public:
  // Absent, with why in `error`, when the servers do not start, a route cannot be taken or the
  // authority cannot be trusted.
  static std::unique_ptr<ShellServers> connect(const ShellOptions& options,
                                               const std::filesystem::path& deviceDirectory, std::string& error);

  // What the embedded accounts server holds for a person signing in by hand: the sample accounts,
  // the sign-in's secrets sent by silent push to the app, the text messages served to texted-code,
  // Asha's sessions elsewhere and, once a phone signs her in, its own app session and her tablet.
  static void prepareForSignIn(localkelo::AccountsService& accounts);
  // What the embedded analytics server offers: an update of the app (update now, remind me a day
  // later, skip) and a store-review rule book.
  static void prepareAnalytics(localkelo::AnalyticsService& analytics);
  static constexpr const char* kOfferedVersion = "3.0";
  static constexpr const char* kOfferedStoreAddress = "https://apps.kelo.test/app/keyvant";
  // The one of the launcher's sample apps that the shell's phone has installed.
  static constexpr const char* kInstalledSampleScheme = "kelomail";
  // Where in the device directory the embedded servers keep what they know.
  static constexpr const char* kStateFolder = "KeloServers";

  // The scripting of the embedded search server; none when the app reaches other servers.
  localkelo::SearchScript* searchScript() const;
  // The same for its callout requests.
  localkelo::SearchScript* calloutScript() const;
  // The same for its widget-data requests.
  localkelo::SearchScript* widgetDataScript() const;
  // The same for its service-data requests.
  localkelo::SearchScript* serviceDataScript() const;
  // The same for the files its previews download.
  localkelo::SearchScript* fileScript() const;
  // The embedded analytics server; none when the app reaches other servers.
  localkelo::AnalyticsService* analyticsService() const;
  // The replies the embedded accounts server holds back; none when the app reaches other servers.
  localkelo::ReplyHolds* accountsHolds() const;
  // What the embedded servers said of each saved state they could not put back, starting afresh.
  std::vector<std::string> unreadableStates() const;

  ~ShellServers();
  ShellServers(const ShellServers&) = delete;
  ShellServers& operator=(const ShellServers&) = delete;

 private:
  ShellServers(std::unique_ptr<localkelo::LocalKelo> embedded, std::unique_ptr<localkelo::KeptServerState> state);

  static std::unique_ptr<ShellServers> startEmbedded(const std::filesystem::path& deviceDirectory,
                                                     std::string& error);
  static bool route(const ShellOptions::HostRoute& route, std::string& error);
  static bool trust(const std::filesystem::path& authority, std::string& error);

  std::unique_ptr<localkelo::LocalKelo> embedded_;
  // Declared after the servers it watches, so that it goes first.
  std::unique_ptr<localkelo::KeptServerState> state_;
};

}  // namespace deviceshell
