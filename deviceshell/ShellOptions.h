#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace deviceshell {

// How the device shell was started; help() lists the options.
struct ShellOptions {
  // Connections for `host` go to the IP address `address` and `port`.
  struct HostRoute {
    std::string host;
    std::string address;
    int port = 0;

    bool operator==(const HostRoute&) const = default;
  };

  // Absent: a fresh one, removed at the end.
  std::optional<std::filesystem::path> deviceDirectory;
  // Absent: the embedded servers.
  std::optional<std::vector<HostRoute>> serverRoutes;
  // The certificate authority the routed servers' certificates chain to; only with serverRoutes.
  std::optional<std::filesystem::path> certificateAuthority;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> extension;
  // Only the help is wanted.
  bool helpWanted = false;

  // Absent, with why in `error`, when the arguments (after the program name) are not well formed.
  static std::optional<ShellOptions> parse(const std::vector<std::string>& arguments, std::string& error);
  static std::string usage(std::string_view program);
  // The usage, then each option on a line of its own.
  static std::string help(std::string_view program);
};

}  // namespace deviceshell
