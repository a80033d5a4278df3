/*
 * Splits an absolute URL into its still-encoded parts and joins them again. Parsing takes the
 * scheme up to the first colon, then cuts the fragment and the query off the end, so that what is
 * left is an optional authority and the path. Each part is checked against its own character set,
 * and one failure makes the whole parse absent. Joining writes the parts back in the reverse
 * arrangement and relies on the host rules of parsing to know when brackets are needed.
 */
#include "platform/foundation/RawURLComponents.h"

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"

namespace platform {
namespace {

constexpr int kLargestPort = 65535;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isValidScheme(std::string_view scheme) {
  if (scheme.empty() || !isAsciiLetter(scheme.front())) return false;
  static const CharacterSet schemeCharacters = CharacterSet::alphanumerics().adding("+-.");
  for (const char c : scheme) {
    if (!schemeCharacters.contains(c)) return false;
  }
  return true;
}

// Absent unless the text is digits making at most 65535.
std::optional<int> parsePort(std::string_view digits) {
  int port = 0;
  for (const char c : digits) {
    if (!isAsciiDigit(c)) return std::nullopt;
    // Testing after each digit keeps the sum small: at most 65535 goes into the next step, giving
    // 655359 at worst, so an int cannot overflow however long the text is. Leading zeros pass, so
    // "0080" gives 80.
    port = port * 10 + (c - '0');
    if (port > kLargestPort) return std::nullopt;
  }
  return port;
}

bool isValidIpLiteral(std::string_view address) {
  static const CharacterSet ipv6Characters("0123456789ABCDEFabcdef:.");
  if (address.empty()) return false;
  for (const char c : address) {
    if (!ipv6Characters.contains(c)) return false;
  }
  return true;
}

// Fills `raw` as it goes, from user info to host to port. On false some fields may already be set,
// so the caller has to drop `raw`, as parse does.
bool parseAuthority(std::string_view authority, RawURLComponents& raw) {
  if (const auto at = authority.find('@'); at != std::string_view::npos) {
    const auto userInfo = authority.substr(0, at);
    static const CharacterSet userInfoCharacters = CharacterSet::urlUserAllowed().adding(":");
    if (!PercentEncoding::isEncoded(userInfo, userInfoCharacters)) return false;
    raw.userInfo = std::string(userInfo);
    authority.remove_prefix(at + 1);
  }
  std::string_view host;
  std::string_view afterHost;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    // For "[::1]:8080" the host becomes "::1" and ":8080" is left for the port check below.
    host = authority.substr(1, close - 1);
    afterHost = authority.substr(close + 1);
    if (!isValidIpLiteral(host)) return false;
  } else {
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    afterHost = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    // An unbracketed host cannot hold a raw colon, so a colon in a stored host marks an IP
    // literal. string() depends on this.
    static const CharacterSet hostNameCharacters = CharacterSet::urlHostAllowed().removing(":[]");
    if (!PercentEncoding::isEncoded(host, hostNameCharacters)) return false;
  }
  raw.host = std::string(host);
  if (afterHost.empty()) return true;
  // Reached with a non-colon after a bracketed host: "[::1]x" is refused here.
  if (afterHost.front() != ':') return false;
  const auto digits = afterHost.substr(1);
  // "host:" is allowed and names no port.
  if (digits.empty()) return true;
  raw.port = parsePort(digits);
  return raw.port.has_value();
}

// Splits `text` at the first `separator`: what follows it, when it occurs, is cut off and returned.
std::optional<std::string_view> cutAtFirst(std::string_view& text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const auto tail = text.substr(at + 1);
  text = text.substr(0, at);
  return tail;
}

}  // namespace

std::optional<RawURLComponents> RawURLComponents::parse(std::string_view text) {
  RawURLComponents raw;
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || !isValidScheme(text.substr(0, colon))) return std::nullopt;
  raw.scheme = std::string(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);

  // The fragment goes first because it may itself contain '?': "a:b#c?d" has the fragment "c?d"
  // and no query. Cutting the query first would tear it apart.
  if (const auto fragment = cutAtFirst(rest, '#')) {
    if (!PercentEncoding::isEncoded(*fragment, CharacterSet::urlFragmentAllowed())) return std::nullopt;
    raw.fragment = std::string(*fragment);
  }
  if (const auto query = cutAtFirst(rest, '?')) {
    if (!PercentEncoding::isEncoded(*query, CharacterSet::urlQueryAllowed())) return std::nullopt;
    raw.query = std::string(*query);
  }
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const auto pathStart = rest.find('/');
    if (!parseAuthority(rest.substr(0, pathStart), raw)) return std::nullopt;
    rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
  }
  if (!PercentEncoding::isEncoded(rest, CharacterSet::urlPathAllowed())) return std::nullopt;
  raw.path = std::string(rest);
  return raw;
}

std::string RawURLComponents::string() const {
  std::string out;
  if (scheme) out += *scheme + ':';
  if (host) {
    out += "//";
    if (userInfo) out += *userInfo + '@';
    const bool isIpLiteral = host->find(':') != std::string::npos;
    out += isIpLiteral ? '[' + *host + ']' : *host;
    if (port) out += ':' + std::to_string(*port);
  }
  out += path;
  if (query) out += '?' + *query;
  if (fragment) out += '#' + *fragment;
  return out;
}

}  // namespace platform
