#pragma once

#include <bitset>
#include <string_view>

namespace platform {

// A set of ASCII characters that percent-encoding leaves as they are. Bytes outside ASCII are
// never members: encoding always escapes them.
class CharacterSet {
 public:
  CharacterSet() = default;
  // Non-ASCII bytes in `characters` are ignored.
  explicit CharacterSet(std::string_view characters);

  // The characters RFC 3986 lets stand unescaped in each component of a URL.
  static const CharacterSet& urlUserAllowed();
  static const CharacterSet& urlHostAllowed();
  static const CharacterSet& urlPathAllowed();
  static const CharacterSet& urlQueryAllowed();
  static const CharacterSet& urlFragmentAllowed();
  // ASCII letters and digits.
  static const CharacterSet& alphanumerics();
  // What a text value keeps as written when it is put into one part of a hand-built link: every
  // ASCII character but blanks, "%" and that part's own delimiters, so an ordinary value is unchanged
  // and no value can end its part or start another.
  static const CharacterSet& linkQueryValueAllowed();   // also escapes "&", "=", "+", "#"
  static const CharacterSet& linkPathSegmentAllowed();  // also escapes "/", "?", "#"
  static const CharacterSet& linkFragmentAllowed();     // also escapes "#"
  // What a "mailto:" link keeps of an address: "?" would start header fields, "&" and "#" end them.
  static const CharacterSet& mailtoAddressAllowed();

  bool contains(char character) const;
  CharacterSet adding(std::string_view characters) const;
  CharacterSet removing(std::string_view characters) const;
  // Every ASCII character that is not in this set.
  CharacterSet inverted() const;

  bool operator==(const CharacterSet&) const = default;

 private:
  static constexpr std::size_t kAsciiCount = 128;
  std::bitset<kAsciiCount> members_;
};

}  // namespace platform
