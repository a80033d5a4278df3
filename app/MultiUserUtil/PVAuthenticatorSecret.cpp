/*
 * Turns the text of an authenticator set-up address into an entry, and carries entries to and from
 * the stored record. The constructor starts from default values, lets the query items replace
 * them, and takes the account label from the last segment of the path. Numbers are read leniently,
 * so no text makes the parsing of a period or digit count fail.
 */
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"

#include <limits>
#include <vector>

#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URLComponents.h"

namespace keyvant {
namespace {

// The decimal number the text begins with, after white space and a sign; 0 without one, and
// clamped to the 64-bit range.
std::int64_t leadingInteger(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\n\r\v\f");
  // Text that is empty or all white space has no number.
  if (at == std::string_view::npos) return 0;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  constexpr auto kLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t magnitude = 0;
  // Stops at the first character that is not a digit: " -12x" gives -12, and a sign alone gives 0.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    // Tests before multiplying, since signed overflow is undefined. At 922337203685477580 a
    // further 7 just fits the limit of 9223372036854775807, while an 8 is clamped.
    if (magnitude > (kLimit - digit) / 10)
      return negative ? std::numeric_limits<std::int64_t>::min() : kLimit;
    magnitude = magnitude * 10 + digit;
  }
  return negative ? -magnitude : magnitude;
}

// The value of the first item named exactly `name`; an item without "=" counts as empty.
std::optional<std::string> firstValue(const std::vector<platform::URLQueryItem>& items,
                                      std::string_view name) {
  // The first match wins when a name is repeated, and names are case-sensitive.
  for (const auto& item : items) {
    if (item.name == name) return item.value.value_or("");
  }
  return std::nullopt;
}

}  // namespace

// didChange starts true, so an entry made from an address is marked as changed from the outset;
// didDelete is not set here.
PVAuthenticatorSecret::PVAuthenticatorSecret(std::string_view secretString)
    : issuer(""), secret(""), timePeriod(30), algorithm("SHA1"), digits(6), didChange(true) {
  std::vector<platform::URLQueryItem> items;
  // Text that cannot be parsed, or has no query, leaves the list empty, and the defaults above
  // stand.
  if (const auto components = platform::URLComponents::make(secretString)) {
    items = components->queryItems().value_or(items);
  }
  // A default gives way as soon as its item is present, whatever the value.
  if (const auto period = firstValue(items, "period")) timePeriod = leadingInteger(*period);
  if (const auto count = firstValue(items, "digits")) digits = leadingInteger(*count);
  if (auto value = firstValue(items, "issuer")) issuer = std::move(value);
  if (auto value = firstValue(items, "algorithm")) algorithm = std::move(value);
  if (auto value = firstValue(items, "secret")) secret = std::move(value);

  // Cut from the raw text, so the label is found even when the parsing above failed; without "?"
  // the whole text is the path.
  const std::string_view path = secretString.substr(0, secretString.find('?'));
  const auto slash = path.rfind('/');
  // Decoded only after the split, so an escaped "/" within the label does not cut it.
  // "totp/Acme%20Bank:ann" gives "Acme Bank:ann".
  email = platform::PercentEncoding::decode(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Overwrites every field with what the record holds, so a value missing there does not fall back
// to 30, "SHA1" or 6.
std::shared_ptr<PVAuthenticatorSecret> PVAuthenticatorSecret::decode(const StoredRecordDecoder& container) {
  auto entry = std::make_shared<PVAuthenticatorSecret>();
  entry->issuer = container.decodeStringIfPresent("issuer");
  entry->secret = container.decodeStringIfPresent("secret");
  entry->timePeriod = container.decodeInt64IfPresent("timePeriod");
  entry->algorithm = container.decodeStringIfPresent("algorithm");
  entry->digits = container.decodeInt64IfPresent("digits");
  entry->email = container.decodeStringIfPresent("email");
  entry->didChange = container.decodeBoolIfPresent("didChange");
  entry->didDelete = container.decodeBoolIfPresent("didDelete");
  return entry;
}

// Absent values are left out of the record, which decode allows for in each field.
void PVAuthenticatorSecret::encode(StoredRecordEncoder& container) const {
  container.encodeIfPresent("issuer", issuer);
  container.encodeIfPresent("secret", secret);
  container.encodeIfPresent("timePeriod", timePeriod);
  container.encodeIfPresent("algorithm", algorithm);
  container.encodeIfPresent("digits", digits);
  container.encodeIfPresent("email", email);
  container.encodeIfPresent("didChange", didChange);
  container.encodeIfPresent("didDelete", didDelete);
}

}  // namespace keyvant
