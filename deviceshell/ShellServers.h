#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "deviceshell/ShellOptions.h"

namespace localkelo {
class AccountsService;
class LocalKelo;
}

namespace deviceshell {

// Where the app's Kelo hosts connect while the shell runs: to the local servers started in the
// shell (their hosts routed to them and their authority trusted), or to the addresses given.
// The routes are dropped when it goes.
class ShellServers {
 public:
  // Absent, with why in `error`, when the servers do not start or a route cannot be taken.
  static std::unique_ptr<ShellServers> connect(
      const std::optional<std::vector<ShellOptions::HostRoute>>& routes, std::string& error);

  // What the embedded accounts server holds for a person signing in by hand: two accounts that
  // approve sign-ins by push, the sign-in's secrets sent by silent push to the app.
  static void prepareForSignIn(localkelo::AccountsService& accounts);

  ~ShellServers();
  ShellServers(const ShellServers&) = delete;
  ShellServers& operator=(const ShellServers&) = delete;

 private:
  explicit ShellServers(std::unique_ptr<localkelo::LocalKelo> embedded);

  static bool route(const ShellOptions::HostRoute& route, std::string& error);

  std::unique_ptr<localkelo::LocalKelo> embedded_;
};

}  // namespace deviceshell
