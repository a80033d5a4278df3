/*
 * Checks the editable form of a URL: text is parsed into components, setters change them, and
 * string() or url() puts them together again. The tests follow query items in both directions,
 * since decoding, escaping and the difference between an empty and an absent value meet there.
 * Setters accept values that make no valid URL, and the refusal shows only when url() comes back
 * empty. Each test builds its own components, mostly through one helper, so nothing is shared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"
#include "platform/foundation/URLComponents.h"

using platform::URL;
using platform::URLComponents;
using platform::URLQueryItem;
using Items = std::vector<URLQueryItem>;

namespace {

// On a parse failure this records the failing text and returns empty components, so the caller can
// go on without reading an empty optional. EXPECT is used because a gtest ASSERT cannot return
// from a function that has a result.
URLComponents componentsOf(const char* text) {
  auto components = URLComponents::make(text);
  EXPECT_TRUE(components.has_value()) << text;
  return components.value_or(URLComponents());
}

TEST(URLComponents, DecodesQueryItems) {
  // An item without "=" has no value (nullopt), while "e=" has an empty one. The first "=" divides
  // name from value, so "a=b=c" gives "b=c". Splitting comes before decoding: the %26 in the fifth
  // row becomes "&" inside the value and starts no new item. An empty stretch between two "&"
  // still counts as an item with an empty name.
  const std::pair<const char*, std::optional<Items>> cases[] = {
      {"https://a/b?a=1&b=%20x&c=+&d", Items{{"a", "1"}, {"b", " x"}, {"c", "+"}, {"d", std::nullopt}}},
      {"https://a/b?k=1&k=2&k", Items{{"k", "1"}, {"k", "2"}, {"k", std::nullopt}}},
      {"https://a/b?a=b=c&=v&e=", Items{{"a", "b=c"}, {"", "v"}, {"e", ""}}},
      {"https://a/b?a&&b", Items{{"a", std::nullopt}, {"", std::nullopt}, {"b", std::nullopt}}},
      {"https://a/b?n%C3%A4me=v%26%3D%2B", Items{{"n\xC3\xA4me", "v&=+"}}},
      // Escapes that are not UTF-8 are shown as written rather than dropped.
      {"https://a/b?x=%FF", Items{{"x", "%FF"}}},
      {"https://a/b?", Items{}},
      {"https://a/b", std::nullopt},
      {"otpauth://totp/Issuer:alice?secret=ABC&issuer=Issuer",
       Items{{"secret", "ABC"}, {"issuer", "Issuer"}}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(componentsOf(text).queryItems(), expected) << text;
}

TEST(URLComponents, EncodesQueryItemsAsQueryComponents) {
  auto components = componentsOf("https://a/b");
  const Items items = {{"q", "a b&c=d#e%f+g/h?\xC3\xBC"}, {"flag", std::nullopt}, {"k=&", ""}};
  components.setQueryItems(items);
  // "+" stays literal, as the platform leaves it; "/" and "?" are allowed in a query.
  EXPECT_EQ(components.percentEncodedQuery(), "q=a%20b%26c%3Dd%23e%25f+g/h?%C3%BC&flag&k%3D%26=");
  EXPECT_EQ(components.queryItems(), items);
  // The second round trip goes through a real URL, which shows that the escaped query is also
  // accepted by the URL parser.
  const auto url = components.url();
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(URLComponents(*url).queryItems(), items);
}

TEST(URLComponents, EmptyAndAbsentQueryItemsAreDistinct) {
  auto components = componentsOf("https://a/b?x=1");
  // An empty list keeps the bare "?", while nullopt takes the question mark away as well.
  components.setQueryItems(Items{});
  EXPECT_EQ(components.string(), "https://a/b?");
  components.setQueryItems(std::nullopt);
  EXPECT_EQ(components.string(), "https://a/b");
  EXPECT_EQ(components.queryItems(), std::nullopt);
}

TEST(URLComponents, BuildsAURLFromComponents) {
  URLComponents components;
  components.setScheme("https");
  components.setHost("accounts.example");
  components.setPort(8443);
  // The path is given unescaped. Its "?" and "#" must come out as %3F and %23, or they would start
  // the query and the fragment.
  components.setPath("/sign in/\xC3\xA9t\xC3\xA9?#");
  components.setQueryItems(Items{{"user", "a@b.c"}});
  components.setFragment("top section");
  const auto url = components.url();
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->absoluteString(),
            "https://accounts.example:8443/sign%20in/%C3%A9t%C3%A9%3F%23?user=a@b.c#top%20section");
  EXPECT_EQ(url->host(), "accounts.example");
  EXPECT_EQ(url->port(), 8443);
  EXPECT_EQ(url->path(), "/sign in/\xC3\xA9t\xC3\xA9?#");
  EXPECT_EQ(components.fragment(), "top section");
}

TEST(URLComponents, SettersReplaceWhatTheURLHad) {
  auto components = componentsOf("kkv://open/old?x=1#f");
  components.setPath("/new");
  components.setHost("approve");
  // This setter takes text that is already escaped: %20 is kept as it stands and is not escaped
  // again to %2520.
  components.setPercentEncodedQuery("id=7&t=%20");
  components.setFragment(std::nullopt);
  EXPECT_EQ(components.string(), "kkv://approve/new?id=7&t=%20");
  EXPECT_EQ(components.queryItems(), (Items{{"id", "7"}, {"t", " "}}));
  // Without a host the "//" goes too, leaving "kkv:/new".
  components.setHost(std::nullopt);
  components.setPort(std::nullopt);
  EXPECT_EQ(components.string(), "kkv:/new?id=7&t=%20");
  ASSERT_TRUE(components.url().has_value());
  EXPECT_EQ(components.url()->host(), std::nullopt);
}

TEST(URLComponents, RoundTripsTheTextItWasMadeFrom) {
  for (const char* text : {"https://user:pw@example.com:8443/p/a%20th?x=1&y=%26#frag", "http://[::1]:8080/",
                           "otpauth://totp/Issuer:alice?secret=ABC", "mailto:someone@example.com",
                           "file:///tmp/x", "https://a/b?"}) {
    const auto components = componentsOf(text);
    EXPECT_EQ(components.string(), text);
    ASSERT_TRUE(components.url().has_value()) << text;
    EXPECT_EQ(components.url()->absoluteString(), text);
  }
}

TEST(URLComponents, HasNoURLWhileComponentsDoNotMakeOne) {
  struct Case {
    const char* what;
    void (*change)(URLComponents&);
  };
  // Each row spoils one component of a URL that is otherwise valid, so a failure points at a
  // single rule. The lambdas capture nothing, which lets them convert to the plain function
  // pointer in Case.
  const Case cases[] = {
      {"no scheme", [](URLComponents& c) { c.setScheme(std::nullopt); }},
      {"bad scheme", [](URLComponents& c) { c.setScheme("1x"); }},
      {"relative path after a host", [](URLComponents& c) { c.setPath("relative"); }},
      {"port above 65535", [](URLComponents& c) { c.setPort(70000); }},
      {"negative port", [](URLComponents& c) { c.setPort(-1); }},
      {"space in raw query", [](URLComponents& c) { c.setPercentEncodedQuery("a b"); }},
      {"fragment mark in raw query", [](URLComponents& c) { c.setPercentEncodedQuery("a#b"); }},
      {"bad escape in raw query", [](URLComponents& c) { c.setPercentEncodedQuery("a=%zz"); }},
  };
  for (const auto& c : cases) {
    auto components = componentsOf("https://a/b?x=1");
    c.change(components);
    EXPECT_FALSE(components.url().has_value()) << c.what;
  }
}

TEST(URLComponents, IsAbsentForTextThatIsNotAURL) {
  for (const char* text : {"", "not a url", "https://a/%zz", "https://a:99999/"}) {
    EXPECT_FALSE(URLComponents::make(text).has_value()) << text;
  }
}

}  // namespace
