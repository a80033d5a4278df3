/*
 * Splits the text at each "&" and decodes the pieces into a map. Decoding comes after splitting,
 * so a percent-encoded "&" or "=" stays inside its key or value.
 */
#include "extension/RfidParser.h"

#include "platform/foundation/PercentEncoding.h"

namespace keyvant {
namespace {

void addPiece(std::string_view piece, std::map<std::string, std::string>& pushInfo) {
  const auto key = platform::PercentEncoding::decode(piece.substr(0, piece.find('=')));
  // "a=b=c" gives key "a" and value "c"; a piece without "=", such as "abc", is both key and
  // value.
  const auto lastEquals = piece.rfind('=');
  const auto value = platform::PercentEncoding::decode(
      lastEquals == std::string_view::npos ? piece : piece.substr(lastEquals + 1));
  if (!key || !value) return;
  pushInfo[*key] = *value;
}

}  // namespace

std::map<std::string, std::string> RfidParser::parse(std::string_view rfid) {
  std::map<std::string, std::string> pushInfo;
  for (std::size_t start = 0;;) {
    const auto end = rfid.find('&', start);
    addPiece(rfid.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), pushInfo);
    if (end == std::string_view::npos) return pushInfo;
    // At most the text's size, so a trailing "&" yields one last empty piece.
    start = end + 1;
  }
}

}  // namespace keyvant
