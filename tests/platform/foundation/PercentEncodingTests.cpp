/*
 * Tests percent-encoding against sets of allowed characters, and the decoding that reverses it.
 * CharacterSet decides which ASCII bytes stay as they are; encode writes the others as a percent
 * sign and two upper-case hex digits, byte by byte. Decode gives back text only if its escapes are
 * well formed and the resulting bytes are valid UTF-8, and is otherwise empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"

using platform::CharacterSet;
using platform::PercentEncoding;

namespace {

// What callers send as a form value: everything outside the query set, and these 21 characters.
const CharacterSet& strictQueryValueAllowed() {
  // Built once and kept for the whole run, so the case table below can safely hold a reference to
  // it.
  static const CharacterSet set = CharacterSet::urlQueryAllowed().removing(" !*'\"();:@&=+$,/?%#[]");
  return set;
}

TEST(PercentEncoding, EncodesBytesOutsideTheAllowedSet) {
  // The same text appears with several sets to show that the set alone decides: "/" stays in a
  // query value and becomes %2F in a path segment. A two-byte character gives two escapes, such as
  // %C3%BC.
  const struct {
    const char* text;
    const CharacterSet& allowed;
    const char* encoded;
  } cases[] = {
      {"", CharacterSet::alphanumerics(), ""},
      {"a b", CharacterSet::urlQueryAllowed(), "a%20b"},
      {"a&b=c+d/e?f#g", CharacterSet::urlQueryAllowed(), "a&b=c+d/e?f%23g"},
      {"\xC3\xBC\xE2\x82\xAC", CharacterSet::urlQueryAllowed(), "%C3%BC%E2%82%AC"},
      {"a/b?c;d", CharacterSet::urlPathAllowed(), "a/b%3Fc;d"},
      {"x@y:z", CharacterSet::urlUserAllowed(), "x%40y%3Az"},
      {"[::1]/", CharacterSet::urlHostAllowed(), "[::1]%2F"},
      {"a#b?c", CharacterSet::urlFragmentAllowed(), "a%23b?c"},
      {"Az09-._~", CharacterSet::alphanumerics(), "Az09%2D%2E%5F%7E"},
      {"a+b c&d=\xC3\xA9/?~", strictQueryValueAllowed(), "a%2Bb%20c%26d%3D%C3%A9%2F%3F~"},
      // A value in a hand-built link escapes blanks, "%", non-ASCII and its part's delimiters only.
      {"a&b=c+d#e/f?g@h:i %<\xC3\xA9", CharacterSet::linkQueryValueAllowed(),
       "a%26b%3Dc%2Bd%23e/f?g@h:i%20%25<%C3%A9"},
      {"a&b=c+d#e/f?g@h:i %<\xC3\xA9", CharacterSet::linkPathSegmentAllowed(),
       "a&b=c+d%23e%2Ff%3Fg@h:i%20%25<%C3%A9"},
      {"a&b=c+d#e/f?g@h:i %<\xC3\xA9", CharacterSet::linkFragmentAllowed(),
       "a&b=c+d%23e/f?g@h:i%20%25<%C3%A9"},
      {"a b?c&d#e%f=g+h@kelo.test", CharacterSet::mailtoAddressAllowed(),
       "a%20b%3Fc%26d%23e%25f=g+h@kelo.test"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncoding::encode(c.text, c.allowed), c.encoded) << c.text;
  // Every ASCII byte can be allowed, control characters included; non-ASCII bytes never are.
  EXPECT_EQ(PercentEncoding::encode(std::string("\x00\x7F\xFF", 3), CharacterSet::alphanumerics().inverted()),
            std::string("\x00\x7F%FF", 5));
}

TEST(PercentEncoding, RemovingEscapesExactlyTheNamedCharacters) {
  // Must list the same characters as strictQueryValueAllowed removes.
  const std::string removed = " !*'\"();:@&=+$,/?%#[]";
  for (const char c : removed) EXPECT_FALSE(strictQueryValueAllowed().contains(c)) << c;
  for (const char c : std::string("-._~aZ09")) EXPECT_TRUE(strictQueryValueAllowed().contains(c)) << c;
  const CharacterSet custom("abc");
  EXPECT_TRUE(custom.contains('a'));
  // Removing returns a new set and leaves custom as it was: the inverted set below still lacks
  // 'a', which it would contain had custom lost it.
  EXPECT_FALSE(custom.removing("a").contains('a'));
  EXPECT_TRUE(custom.inverted().contains('d'));
  EXPECT_FALSE(custom.inverted().contains('a'));
  // Non-ASCII bytes can never be allowed: they are always escaped.
  EXPECT_FALSE(CharacterSet("\xC3\xBC").contains('\xC3'));
  EXPECT_FALSE(custom.inverted().contains('\xC3'));
}

TEST(PercentEncoding, DecodesWellFormedUtf8Escapes) {
  // A plus sign is kept and not turned into a blank. Decoding makes a single pass, so "%25zz"
  // becomes "%zz" and the percent sign it produced is not read as a new escape. Hex digits may be
  // in either case.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a%20b", "a b"},
      {"%C3%BC%e2%82%ac", "\xC3\xBC\xE2\x82\xAC"},
      {"a+b", "a+b"},
      {"%25zz", "%zz"},
      {"%F0%9F%94%91", "\xF0\x9F\x94\x91"},
  };
  for (const auto& [text, decoded] : cases) EXPECT_EQ(PercentEncoding::decode(text), decoded) << text;
}

TEST(PercentEncoding, DecodingFailsOnMalformedEscapesOrBytesThatAreNotUtf8) {
  // One bad spot makes the whole result absent; the good part before it, as in "abc%", is not
  // returned. The UTF-8 check applies to the bytes after unescaping, so "%C3%28" fails although
  // both escapes are well formed.
  for (const char* text : {
           "%zz",           // not hex
           "%",             // lone
           "abc%",          // lone at the end
           "%2",            // truncated
           "%2G",           // half hex
           "%FF",           // never valid in UTF-8
           "%C3",           // truncated sequence
           "%C3%28",        // bad continuation
           "%C0%AF",        // overlong
           "%ED%A0%80",     // surrogate
           "%F4%90%80%80",  // above U+10FFFF
           "\xC3",          // raw bytes are checked too
       }) {
    EXPECT_FALSE(PercentEncoding::decode(text).has_value()) << text;
  }
}

TEST(PercentEncoding, DecodeUndoesEncodeWhateverTheSet) {
  std::string text;
  // The run of ASCII characters contains a percent sign followed by "&", which is no hex digit.
  // The round trip therefore holds only for sets that escape the percent sign itself, as these
  // four do.
  for (int c = 1; c < 128; ++c) text += static_cast<char>(c);
  text += "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x94\x91";
  for (const auto* set : {&CharacterSet::alphanumerics(), &CharacterSet::urlQueryAllowed(),
                          &CharacterSet::urlPathAllowed(), &CharacterSet::urlHostAllowed()}) {
    EXPECT_EQ(PercentEncoding::decode(PercentEncoding::encode(text, *set)), text);
  }
}

}  // namespace
