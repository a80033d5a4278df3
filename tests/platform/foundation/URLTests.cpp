/*
 * Checks the strict URL parser and the building of file URLs. Accepted texts are compared
 * component by component and must also come back unchanged from absoluteString(). Rejected texts
 * cover missing schemes, raw characters that need escaping, broken escapes, and faulty ports and
 * hosts. File URLs are then tested from path to text and back. The tables are local to their
 * tests, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/URL.h"

using platform::URL;

namespace {

// The expected parts of one text. An empty optional means the part is absent, and "" means its
// mark is there with nothing after it. Host and path are held decoded, query and fragment as
// written.
struct ParsedURL {
  const char* text;
  std::string scheme;
  std::optional<std::string> host;
  std::optional<int> port;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

TEST(URL, SplitsValidURLsIntoComponents) {
  const ParsedURL cases[] = {
      {"https://a/b?", "https", "a", {}, "/b", "", {}},
      {"https://a/b", "https", "a", {}, "/b", {}, {}},
      {"https://user:pw@example.com:8443/p/a%20th?x=1&y=%26#frag", "https", "example.com", 8443, "/p/a th",
       "x=1&y=%26", "frag"},
      {"kkv://open?x=1", "kkv", "open", {}, "", "x=1", {}},
      {"otpauth://totp/Issuer:alice?secret=ABC", "otpauth", "totp", {}, "/Issuer:alice", "secret=ABC", {}},
      {"otpauth://totp/My%20Bank:alice%40example.com",
       "otpauth",
       "totp",
       {},
       "/My Bank:alice@example.com",
       {},
       {}},
      {"http://[::1]:8080/", "http", "::1", 8080, "/", {}, {}},
      {"http://127.0.0.1:0", "http", "127.0.0.1", 0, "", {}, {}},
      {"https://a:65535/", "https", "a", 65535, "/", {}, {}},
      {"https://a:/", "https", "a", {}, "/", {}, {}},
      {"https://b%C3%BCcher.example/",
       "https",
       "b\xC3\xBC"
       "cher.example",
       {},
       "/",
       {},
       {}},
      {"mailto:someone@example.com", "mailto", {}, {}, "someone@example.com", {}, {}},
      {"file:///tmp/x", "file", {}, {}, "/tmp/x", {}, {}},
      {"https://a#", "https", "a", {}, "", {}, ""},
      {"https://a/b#x?y/z", "https", "a", {}, "/b", {}, "x?y/z"},
      {"https://a/b?q=a/b?c#", "https", "a", {}, "/b", "q=a/b?c", ""},
      {"x-app.v2+ext://h/%FF", "x-app.v2+ext", "h", {}, "/%FF", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = URL::make(c.text);
    // ASSERT ends the test here, since the checks below read through the optional.
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->absoluteString(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->port(), c.port);
    EXPECT_EQ(url->path(), c.path);
    EXPECT_EQ(url->query(), c.query);
    EXPECT_EQ(url->fragment(), c.fragment);
  }
}

TEST(URL, RejectsTextThatIsNotAnAbsoluteURL) {
  // Port 65536 is one past the largest 16-bit value. The port with 23 digits would overflow an
  // integer, so it must be refused and not wrapped into range.
  const char* cases[] = {
      "",
      "example.com/path",
      "/relative/path",
      ":no-scheme",
      "1http://a",
      "ht tp://a",
      "https://a b/",
      "https://a/b c",
      " https://a/",
      "https://a/\n",
      "https://a/?q=1 2",
      "https://a/\xC3\xBC",
      "https://a/\"quoted\"",
      "https://a/<b>",
      "https://a/b\\c",
      "https://a/{x}|^`",
      "https://a/[x]",
      "https://a/b#c#d",
      "https://a/%zz",
      "https://a/%2",
      "https://a/%",
      "https://a/?q=%G1",
      "https://a:port/",
      "https://a:-1/",
      "https://a:65536/",
      "https://a:99999999999999999999999/",
      "https://a:1:2/",
      "https://[::1/",
      "https://[]/",
      "https://[::1]x/",
      "https://[::g]/",
      "https://u@v@host/",
      "https://us er@host/",
  };
  for (const char* text : cases) EXPECT_FALSE(URL::make(text).has_value()) << '"' << text << '"';
}

TEST(URL, FileURLEscapesThePathAndGivesItBack) {
  // The path holds a literal "%", which has to become %25. Left alone, it would form a broken
  // escape with the ".t" after it.
  const std::string path = "/tmp/a b/\xC3\xBC?#%.txt";
  const auto url = URL::fileURL(path);
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->absoluteString(), "file:///tmp/a%20b/%C3%BC%3F%23%25.txt");
  EXPECT_EQ(url->path(), path);
  EXPECT_EQ(URL::make(url->absoluteString()), url);
}

TEST(URL, FileURLNeedsAnAbsolutePath) {
  // The empty path is refused as well, because it does not start with "/".
  for (const char* path : {"", "relative/file", "./file"})
    EXPECT_FALSE(URL::fileURL(path).has_value()) << path;
}

}  // namespace
