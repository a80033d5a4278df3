#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/internal/CertificateTrust.h"

using platform::net::NetworkRouting;

namespace {

class NetworkRoutingTest : public ::testing::Test {
 protected:
  NetworkRoutingTest() { NetworkRouting::shared().reset(); }
  ~NetworkRoutingTest() override { NetworkRouting::shared().reset(); }
};

struct RouteCase {
  const char* name;
  std::string host;
  std::string address;
  int port;
  int hostPort;
  const char* expected;  // the connect-to entry, or nullptr when refused
};

void PrintTo(const RouteCase& param, std::ostream* out) { *out << param.name; }

class NetworkRoutingRoutes : public NetworkRoutingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(NetworkRoutingRoutes, AcceptsPlainHostsAndIpAddressesOnly) {
  const auto& param = GetParam();
  const bool accepted =
      NetworkRouting::shared().mapHost(param.host, param.address, param.port, param.hostPort);
  const auto entries = NetworkRouting::shared().snapshot()->connectTo;
  if (param.expected == nullptr) {
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(entries.empty());
  } else {
    EXPECT_TRUE(accepted);
    EXPECT_EQ(entries, (std::vector<std::string>{param.expected}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkRoutingRoutes,
    ::testing::Values(RouteCase{"Ipv4", "Accounts.Kelo.Test", "127.0.0.1", 8443, 443,
                                "accounts.kelo.test:443:127.0.0.1:8443"},
                      RouteCase{"Ipv6", "search.kelo.test", "::1", 9000, 8080,
                                "search.kelo.test:8080:[::1]:9000"},
                      RouteCase{"HostWithColon", "evil:1:1.2.3.4", "127.0.0.1", 1, 443, nullptr},
                      RouteCase{"HostWithLineBreak", "a.test\r\n", "127.0.0.1", 1, 443, nullptr},
                      RouteCase{"EmptyHost", "", "127.0.0.1", 1, 443, nullptr},
                      RouteCase{"AddressNotAnIp", "a.test", "localhost", 1, 443, nullptr},
                      RouteCase{"PortZero", "a.test", "127.0.0.1", 0, 443, nullptr},
                      RouteCase{"PortTooLarge", "a.test", "127.0.0.1", 65536, 443, nullptr},
                      RouteCase{"HostPortNegative", "a.test", "127.0.0.1", 1, -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkRoutingTest, MappingAHostAgainReplacesItsRoute) {
  ASSERT_TRUE(NetworkRouting::shared().mapHost("a.test", "127.0.0.1", 1000));
  ASSERT_TRUE(NetworkRouting::shared().mapHost("A.TEST", "127.0.0.1", 2000));
  EXPECT_EQ(NetworkRouting::shared().snapshot()->connectTo,
            (std::vector<std::string>{"a.test:443:127.0.0.1:2000"}));
}

TEST_F(NetworkRoutingTest, ExtraAuthorityIsAddedToTheSystemOnesAndResetDropsIt) {
  const auto systemCount = NetworkRouting::shared().snapshot()->trust->certificateCount();
  EXPECT_GT(systemCount, 0U) << "the system's authorities are trusted";
  EXPECT_FALSE(NetworkRouting::shared().trustCertificateAuthority("not a certificate"));
  EXPECT_FALSE(NetworkRouting::shared().trustCertificateAuthority(
      "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"));

  localkelo::LocalKelo kelo;
  ASSERT_TRUE(NetworkRouting::shared().trustCertificateAuthority(kelo.certificateAuthorityPEM()));
  EXPECT_EQ(NetworkRouting::shared().snapshot()->trust->certificateCount(), systemCount + 1);

  NetworkRouting::shared().reset();
  EXPECT_EQ(NetworkRouting::shared().snapshot()->trust->certificateCount(), systemCount);
}

}  // namespace
