/*
 * Edits a URL as separate components that are held percent-encoded. Getters decode on the way out
 * and most setters encode on the way in, so the stored form can be joined at any time without
 * further escaping. Query items are a view of the one query string, split and rebuilt on demand.
 * Nothing is validated until url() joins the components and parses the result again.
 */
#include "platform/foundation/URLComponents.h"

#include <utility>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"

namespace platform {
namespace {

// "&" and "=" are legal in a query but separate items here, so inside a name or value they must be
// escaped: name "a&b" with value "c=d" becomes "a%26b=c%3Dd".
const CharacterSet& queryItemAllowed() {
  static const CharacterSet set = CharacterSet::urlQueryAllowed().removing("&=");
  return set;
}

std::optional<std::string> encodedOrAbsent(const std::optional<std::string>& text,
                                           const CharacterSet& allowed) {
  if (!text) return std::nullopt;
  return PercentEncoding::encode(*text, allowed);
}

std::optional<std::string> decodedOrAbsent(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return PercentEncoding::decodeOrKeep(*text);
}

// Splits before decoding, so an escaped "%3D" stays part of its name. "a=b=c" gives name "a" and
// value "b=c"; "a=" has an empty value, "a" none.
URLQueryItem decodeQueryItem(std::string_view encoded) {
  const auto equals = encoded.find('=');
  if (equals == std::string_view::npos) return {PercentEncoding::decodeOrKeep(encoded), std::nullopt};
  return {PercentEncoding::decodeOrKeep(encoded.substr(0, equals)),
          PercentEncoding::decodeOrKeep(encoded.substr(equals + 1))};
}

}  // namespace

URLComponents::URLComponents(const URL& url) : raw_(url.rawComponents()) {}

URLComponents::URLComponents(RawURLComponents raw) : raw_(std::move(raw)) {}

std::optional<URLComponents> URLComponents::make(std::string_view text) {
  auto raw = RawURLComponents::parse(text);
  if (!raw) return std::nullopt;
  return URLComponents(std::move(*raw));
}

void URLComponents::setScheme(std::optional<std::string> scheme) { raw_.scheme = std::move(scheme); }

std::optional<std::string> URLComponents::host() const { return decodedOrAbsent(raw_.host); }

void URLComponents::setHost(const std::optional<std::string>& host) {
  raw_.host = encodedOrAbsent(host, CharacterSet::urlHostAllowed());
}

void URLComponents::setPort(std::optional<int> port) { raw_.port = port; }

std::string URLComponents::path() const { return PercentEncoding::decodeOrKeep(raw_.path); }

void URLComponents::setPath(std::string_view path) {
  raw_.path = PercentEncoding::encode(path, CharacterSet::urlPathAllowed());
}

std::optional<std::vector<URLQueryItem>> URLComponents::queryItems() const {
  if (!raw_.query) return std::nullopt;
  std::vector<URLQueryItem> items;
  // Without this check the loop would return one item with an empty name.
  if (raw_.query->empty()) return items;
  std::string_view rest = *raw_.query;
  while (true) {
    const auto ampersand = rest.find('&');
    // On the last piece ampersand is npos, and substr then takes all that is left. "a=1&&b" gives
    // three items, the middle one with an empty name and no value.
    items.push_back(decodeQueryItem(rest.substr(0, ampersand)));
    if (ampersand == std::string_view::npos) return items;
    rest.remove_prefix(ampersand + 1);
  }
}

void URLComponents::setQueryItems(const std::optional<std::vector<URLQueryItem>>& items) {
  if (!items) {
    raw_.query.reset();
    return;
  }
  // An empty list leaves an empty query, not an absent one, which matches what queryItems() reads
  // back.
  std::string query;
  for (std::size_t i = 0; i < items->size(); ++i) {
    const auto& item = (*items)[i];
    if (i > 0) query += '&';
    query += PercentEncoding::encode(item.name, queryItemAllowed());
    if (item.value) query += '=' + PercentEncoding::encode(*item.value, queryItemAllowed());
  }
  raw_.query = std::move(query);
}

// Stored unescaped and unchecked; a query that does not parse back as itself makes url() absent.
void URLComponents::setPercentEncodedQuery(std::optional<std::string> query) {
  raw_.query = std::move(query);
}

std::optional<std::string> URLComponents::fragment() const { return decodedOrAbsent(raw_.fragment); }

void URLComponents::setFragment(const std::optional<std::string>& fragment) {
  raw_.fragment = encodedOrAbsent(fragment, CharacterSet::urlFragmentAllowed());
}

std::optional<URL> URLComponents::url() const {
  // Joining can change how the text splits again (a relative path after a host, a "#" in a raw
  // query); only a URL that splits back into these very components is the one asked for.
  auto url = URL::make(string());
  if (!url || url->rawComponents() != raw_) return std::nullopt;
  return url;
}

}  // namespace platform
