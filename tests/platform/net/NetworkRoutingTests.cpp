/*
 * Checks the process-wide routing that decides which address a host is reached at, which hosts may
 * be reached at all and which certificate authorities are trusted. Tests change the shared routing
 * and then read a snapshot, and the fixture resets it before and after each of them. The trust
 * tests go further and let OpenSSL verify certificates against the store that a snapshot fills.
 */
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "localkelo/CertificateAuthority.h"
#include "localkelo/LocalKelo.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/internal/CertificateTrust.h"

using platform::net::NetworkRouting;

namespace {

class NetworkRoutingTest : public ::testing::Test {
 protected:
  // Routes and extra authorities live in a singleton, so without a reset they would carry over
  // into the next test.
  NetworkRoutingTest() { NetworkRouting::shared().reset(); }
  ~NetworkRoutingTest() override { NetworkRouting::shared().reset(); }
};

// One mapHost call and its outcome. `hostPort` is the port asked for under the host's name and
// `port` the one actually connected to, so an entry reads host:hostPort:address:port.
struct RouteCase {
  const char* name;
  std::string host;
  std::string address;
  int port;
  int hostPort;
  const char* expected;  // the connect-to entry, or nullptr when refused
};

// Lets GoogleTest show the case's name in its messages instead of the raw struct.
void PrintTo(const RouteCase& param, std::ostream* out) { *out << param.name; }

class NetworkRoutingRoutes : public NetworkRoutingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(NetworkRoutingRoutes, AcceptsPlainHostsAndIpAddressesOnly) {
  const auto& param = GetParam();
  const bool accepted =
      NetworkRouting::shared().mapHost(param.host, param.address, param.port, param.hostPort);
  const auto entries = NetworkRouting::shared().snapshot()->connectTo;
  if (param.expected == nullptr) {
    // A refused mapping has to leave no trace: the return value alone would not show a half-made
    // entry.
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(entries.empty());
  } else {
    EXPECT_TRUE(accepted);
    EXPECT_EQ(entries, (std::vector<std::string>{param.expected}));
  }
}

// Accepted hosts are lower-cased, and an IPv6 address gets brackets because colons separate the
// entry's parts. For the same reason a host holding a colon is refused, as it would shift the
// parts after it. The ports 0, 65536 and -1 lie just outside or below the valid range of 1 to
// 65535.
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
  // Differs from the first call only in case and target port, so one entry must remain, holding
  // port 2000. Neither call names a host port, and the entry shows 443.
  ASSERT_TRUE(NetworkRouting::shared().mapHost("A.TEST", "127.0.0.1", 2000));
  EXPECT_EQ(NetworkRouting::shared().snapshot()->connectTo,
            (std::vector<std::string>{"a.test:443:127.0.0.1:2000"}));
}

// Every test process reaches routed hosts only, so that no test looks a name up outside this
// machine; the routing's reset keeps that.
TEST_F(NetworkRoutingTest, OnlyRoutedHostsLocalhostAndLoopbackAreReached) {
  ASSERT_TRUE(NetworkRouting::shared().mapHost("accounts.kelo.test", "127.0.0.1", 8443));
  const auto routing = NetworkRouting::shared().snapshot();
  // Nothing in this test turns the restriction on; it has to be there after the fixture's reset.
  ASSERT_TRUE(routing->routedHostsOnly);
  const struct {
    std::string host;
    int port;
    bool reached;
  } cases[] = {{"accounts.kelo.test", 443, true},  {"ACCOUNTS.Kelo.Test", 443, true},
               {"accounts.kelo.test", 80, false},  {"search.kelo.test", 443, false},
               {"kelo.test", 443, false},          {"accounts.kelo.test.example", 443, false},
               {"localhost", 8080, true},          {"127.0.0.1", 1, true},
               {"127.200.0.9", 1, true},           {"[::1]", 1, true},
               {"::1", 1, true},                   {"10.0.0.1", 443, false},
               {"128.0.0.1", 443, false},          {"[::2]", 443, false}};
  for (const auto& c : cases) EXPECT_EQ(routing->reaches(c.host, c.port), c.reached) << c.host << ":" << c.port;
}

TEST_F(NetworkRoutingTest, ExtraAuthorityIsAddedToTheSystemOnesAndResetDropsIt) {
  const auto systemCount = NetworkRouting::shared().snapshot()->trust->certificateCount();
  EXPECT_GT(systemCount, 0U) << "the system's authorities are trusted";
  EXPECT_FALSE(NetworkRouting::shared().trustCertificateAuthority("not a certificate"));
  // Has the right PEM frame but no certificate inside, so looking for the markers alone would not
  // be enough to refuse it.
  EXPECT_FALSE(NetworkRouting::shared().trustCertificateAuthority(
      "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"));

  localkelo::LocalKelo kelo;
  ASSERT_TRUE(NetworkRouting::shared().trustCertificateAuthority(kelo.certificateAuthorityPEM()));
  // Exactly one more than before: the extra authority joins the system's and does not replace
  // them, and the two refused texts added nothing.
  EXPECT_EQ(NetworkRouting::shared().snapshot()->trust->certificateCount(), systemCount + 1);

  NetworkRouting::shared().reset();
  EXPECT_EQ(NetworkRouting::shared().snapshot()->trust->certificateCount(), systemCount);
}

// Whether `certificatePEM` chains to an authority `trust` holds, as a connection's verification asks.
bool verifies(const platform::net::CertificateTrust& trust, const std::string& certificatePEM) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> bio(
      BIO_new_mem_buf(certificatePEM.data(), static_cast<int>(certificatePEM.size())), &BIO_free);
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(
      PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free);
  // The trust is installed into a TLS context, so one is created just to obtain the certificate
  // store a connection would use.
  const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
  // Declared after `tls` so that it is destroyed first, while the store it refers to still exists.
  const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(),
                                                                                 &X509_STORE_CTX_free);
  if (!certificate || !tls || !context) return false;
  trust.installInto(tls.get());
  // The last argument passes no intermediate certificates, so the issuer itself has to be in the
  // store.
  if (X509_STORE_CTX_init(context.get(), SSL_CTX_get_cert_store(tls.get()), certificate.get(), nullptr) != 1) {
    return false;
  }
  // Only 1 means verified; 0 is a failed check and a negative value an error, and both count as
  // not verified.
  return X509_verify_cert(context.get()) == 1;
}

// The first authority of the system's bundle that is valid now, PEM; empty without one.
std::string currentSystemAuthority() {
  std::ifstream bundle("/etc/ssl/certs/ca-certificates.crt");
  std::string line;
  std::string pem;
  while (std::getline(bundle, line)) {
    pem += line + "\n";
    // Lines pile up until the end marker, so `pem` then holds one whole certificate plus any text
    // before it, which the PEM reader skips.
    if (line != "-----END CERTIFICATE-----") continue;
    const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                        &BIO_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), &X509_free);
    // X509_cmp_current_time gives a negative value for a time already past, a positive one for a
    // time to come and 0 on error, so an unreadable date fails either comparison.
    if (certificate && X509_cmp_current_time(X509_get0_notBefore(certificate.get())) < 0 &&
        X509_cmp_current_time(X509_get0_notAfter(certificate.get())) > 0) {
      return pem;
    }
    // Expired or unreadable entries are dropped here, so that the next certificate is read on its
    // own.
    pem.clear();
  }
  return {};
}

// The system's authorities are read only when a chain needs one: a trust widened by an extra
// authority must still verify what chains to the system's, and nothing else.
TEST_F(NetworkRoutingTest, WidenedTrustVerifiesChainsToTheSystemAndExtraAuthoritiesOnly) {
  const auto systemAuthority = currentSystemAuthority();
  // The macro returns from the test, so the checks below can rely on having a system authority to
  // verify.
  if (systemAuthority.empty()) GTEST_SKIP() << "no system authority valid now";
  const localkelo::CertificateAuthority trusted;
  // Made the same way as `trusted` but not registered, so only the missing trust can explain why
  // its certificates fail.
  const localkelo::CertificateAuthority stranger;
  ASSERT_TRUE(NetworkRouting::shared().trustCertificateAuthority(trusted.certificatePEM()));
  const auto trust = NetworkRouting::shared().snapshot()->trust;

  EXPECT_TRUE(verifies(*trust, trusted.issueServerIdentity({"accounts.kelo.test"}, {}).certificatePEM));
  EXPECT_FALSE(verifies(*trust, stranger.issueServerIdentity({"accounts.kelo.test"}, {}).certificatePEM));
  EXPECT_TRUE(verifies(*trust, systemAuthority));
  EXPECT_FALSE(verifies(*trust, stranger.certificatePEM()));
  // Repeats the first check with another host after the system's authorities were needed, to show
  // that reading them did not push out the extra one.
  EXPECT_TRUE(verifies(*trust, trusted.issueServerIdentity({"search.kelo.test"}, {}).certificatePEM));
}

}  // namespace
