#include "deviceshell/ShellServers.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Application.h"

namespace deviceshell {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

}  // namespace

std::unique_ptr<ShellServers> ShellServers::connect(
    const std::optional<std::vector<ShellOptions::HostRoute>>& routes, std::string& error) {
  if (routes) {
    std::unique_ptr<ShellServers> servers(new ShellServers(nullptr));
    for (const auto& each : *routes) {
      if (!route(each, error)) return nullptr;
    }
    return servers;
  }
  std::unique_ptr<localkelo::LocalKelo> kelo;
  try {
    kelo = std::make_unique<localkelo::LocalKelo>();
  } catch (const std::exception& problem) {
    error = std::string("the local Kelo servers did not start: ") + problem.what();
    return nullptr;
  }
  prepareForSignIn(kelo->accountsService());
  std::unique_ptr<ShellServers> servers(new ShellServers(std::move(kelo)));
  for (const auto* server : servers->embedded_->servers()) {
    if (!route({server->hostName(), kLoopback, server->port()}, error)) return nullptr;
  }
  if (!platform::net::NetworkRouting::shared().trustCertificateAuthority(
          servers->embedded_->certificateAuthorityPEM())) {
    error = "the local Kelo servers' certificate authority cannot be trusted";
    return nullptr;
  }
  return servers;
}

void ShellServers::prepareForSignIn(localkelo::AccountsService& accounts) {
  accounts.accounts().add(
      {"1001", "asha@kelo.test", {"Asha", "Rao", "Asha Rao", 1, "IN", "en", "Asia/Kolkata"}, {}, {}});
  accounts.accounts().add(
      {"1002", "ravi@kelo.test", {"Ravi", "Kumar", "Ravi Kumar", 0, "IN", "en", "Asia/Kolkata"}, {}, {}});
  for (const auto* kuid : {"1001", "1002"}) accounts.deviceState().setSecurity(kuid, {.mode = 1, .modePref = 0});
  accounts.signIns().setSilentPush(true);
  accounts.signIns().setPushDelivery([](const std::string&, const std::string& payload) {
    platform::DispatchQueue::main()->async([payload] {
      platform::ui::Application::shared().handleRemoteNotification(nlohmann::json::parse(payload, nullptr, false), {});
    });
  });
}

ShellServers::ShellServers(std::unique_ptr<localkelo::LocalKelo> embedded) : embedded_(std::move(embedded)) {}

ShellServers::~ShellServers() { platform::net::NetworkRouting::shared().reset(); }

bool ShellServers::route(const ShellOptions::HostRoute& route, std::string& error) {
  if (platform::net::NetworkRouting::shared().mapHost(route.host, route.address, route.port)) return true;
  error = "cannot route " + route.host + " to " + route.address + ":" + std::to_string(route.port);
  return false;
}

}  // namespace deviceshell
