#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deviceshell/PlatformNames.h"

namespace deviceshell {

// How the device shell was started:
//   --device DIR                          the device directory (default: a fresh one, removed at exit)
//   --servers embedded|HOST=ADDR:PORT,... where the Kelo hosts connect (default: servers started in
//                                         the shell)
//   --script FILE                         commands from FILE instead of standard input
//   --extension PATH                      the notification extension library for `push --extension`
struct ShellOptions {
  // Connections for `host` go to the IP address `address` and `port`.
  struct HostRoute {
    std::string host;
    std::string address;
    int port = 0;

    bool operator==(const HostRoute&) const = default;
  };

  std::optional<std::filesystem::path> deviceDirectory;
  // Absent: the embedded servers.
  std::optional<std::vector<HostRoute>> serverRoutes;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> extension;

  // Absent, with why in `error`, when the arguments (after the program name) are not well formed.
  static std::optional<ShellOptions> parse(const std::vector<std::string>& arguments, std::string& error);
  static std::string usage(std::string_view program);
};

}  // namespace deviceshell
