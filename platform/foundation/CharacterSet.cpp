/*
 * Builds the sets of ASCII characters that may stand unescaped in the parts of a URL or link.
 * Membership is one bit per character, so adding, removing and inverting are bitwise operations
 * that return a new set and leave the original alone. The URL sets grow from a short list of
 * permitted characters, while the link sets start from all of ASCII and take delimiters away. Each
 * named set is built on first use and then shared by reference.
 */
#include "platform/foundation/CharacterSet.h"

namespace platform {
namespace {

constexpr std::string_view kAlphanumerics = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// RFC 3986 "unreserved" minus the alphanumerics, and "sub-delims".
constexpr std::string_view kUnreservedMarks = "-._~";
constexpr std::string_view kSubDelimiters = "!$&'()*+,;=";

// Every ASCII character but the blank, "%" and `delimiters`.
CharacterSet everythingBut(std::string_view delimiters) {
  // Inverting the empty set gives all 128 characters. "%" always goes, since left as written it
  // could be read as the start of an escape.
  return CharacterSet().inverted().removing(" %").removing(delimiters);
}

CharacterSet unreservedAndSubDelimiters() {
  return CharacterSet(kAlphanumerics).adding(kUnreservedMarks).adding(kSubDelimiters);
}

}  // namespace

CharacterSet::CharacterSet(std::string_view characters) {
  for (const char c : characters) {
    const auto byte = static_cast<unsigned char>(c);
    // The bound keeps bytes of multi-byte UTF-8 characters out, and keeps the index inside the
    // bitset.
    if (byte < kAsciiCount) members_.set(byte);
  }
}

const CharacterSet& CharacterSet::urlUserAllowed() {
  // ":" stays escaped: it separates the user from the password.
  static const CharacterSet set = unreservedAndSubDelimiters();
  return set;
}

const CharacterSet& CharacterSet::urlHostAllowed() {
  // ":" and brackets belong to IPv6 literals.
  static const CharacterSet set = unreservedAndSubDelimiters().adding(":[]");
  return set;
}

const CharacterSet& CharacterSet::urlPathAllowed() {
  // "/" is a member, so a whole path keeps its separators. A single segment that may contain "/"
  // needs linkPathSegmentAllowed.
  static const CharacterSet set = unreservedAndSubDelimiters().adding(":@/");
  return set;
}

const CharacterSet& CharacterSet::urlQueryAllowed() {
  static const CharacterSet set = unreservedAndSubDelimiters().adding(":@/?");
  return set;
}

// RFC 3986 permits the same characters in a fragment as in a query.
const CharacterSet& CharacterSet::urlFragmentAllowed() { return urlQueryAllowed(); }

const CharacterSet& CharacterSet::alphanumerics() {
  static const CharacterSet set(kAlphanumerics);
  return set;
}

const CharacterSet& CharacterSet::linkQueryValueAllowed() {
  // "+" is removed because form decoding reads it as a blank.
  static const CharacterSet set = everythingBut("&=+#");
  return set;
}

const CharacterSet& CharacterSet::linkPathSegmentAllowed() {
  static const CharacterSet set = everythingBut("/?#");
  return set;
}

const CharacterSet& CharacterSet::linkFragmentAllowed() {
  static const CharacterSet set = everythingBut("#");
  return set;
}

const CharacterSet& CharacterSet::mailtoAddressAllowed() {
  static const CharacterSet set = everythingBut("?&#");
  return set;
}

bool CharacterSet::contains(char character) const {
  const auto byte = static_cast<unsigned char>(character);
  // The range check must come first: bitset::test throws for a position of 128 or more.
  return byte < kAsciiCount && members_.test(byte);
}

CharacterSet CharacterSet::adding(std::string_view characters) const {
  CharacterSet result = *this;
  result.members_ |= CharacterSet(characters).members_;
  return result;
}

CharacterSet CharacterSet::removing(std::string_view characters) const {
  CharacterSet result = *this;
  // Characters that are not members are ignored, so removing them changes nothing.
  result.members_ &= ~CharacterSet(characters).members_;
  return result;
}

CharacterSet CharacterSet::inverted() const {
  CharacterSet result;
  // The bitset holds only the 128 ASCII positions, so the complement cannot gain other bytes.
  result.members_ = ~members_;
  return result;
}

}  // namespace platform
