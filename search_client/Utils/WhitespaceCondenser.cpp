/*
 * Condenses in one pass: white space is merely remembered, and a single space is written when the
 * next other character arrives. "  a \n b " thus becomes "a b", with nothing left at either end.
 */
#include "search_client/Utils/WhitespaceCondenser.h"

#include <unicode/uchar.h>

#include "search_client/Utils/UTF8.h"

namespace searchclient {
namespace {

bool isWhitespaceOrNewline(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029 ||
         u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

}  // namespace

std::string WhitespaceCondenser::condenseWhitespace(const std::string& text) {
  std::string result;
  bool pendingSeparator = false;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::size_t start = position;
    const auto character = UTF8::next(text, position);
    // Bytes that are not UTF-8 are no white space: they stay as they are.
    if (character && isWhitespaceOrNewline(*character)) {
      // Leading white space leaves no separator, because nothing has been written yet.
      pendingSeparator = !result.empty();
      continue;
    }
    if (pendingSeparator) result += ' ';
    pendingSeparator = false;
    // Copies the original bytes rather than re-encoding, which also carries ill-formed bytes
    // through.
    result.append(text, start, position - start);
  }
  return result;
}

}  // namespace searchclient
