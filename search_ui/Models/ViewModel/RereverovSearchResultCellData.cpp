/*
 * Fills the display fields of one search result row from a rereverov result. The constructor hands
 * the service name and item to the base class, then copies the title, subtitle, extension and
 * mobile number and picks the picture by the record's preview type. The helpers before it decode
 * the subtitle's UTF-8 one code point at a time to decide whether it holds anything worth showing.
 */
#include "search_ui/Models/ViewModel/RereverovSearchResultCellData.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "search_client/Utils/WhitespaceCondenser.h"

namespace searchkit {
namespace {

using searchclient::RereverovPreviewType;

// The Unicode space separators; with the tab they are the white space a subtitle may consist of
// and still count as empty. Line breaks are not among them.
constexpr std::array<char32_t, 17> kSpaceSeparators = {0x20,   0xA0,   0x1680, 0x2000, 0x2001, 0x2002,
                                                       0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                                       0x2009, 0x200A, 0x202F, 0x205F, 0x3000};

// The code point at `at` of well-formed UTF-8, and how many bytes it takes; a stray byte counts
// as a character of its own.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // A sequence cut off by the end of the text falls back to its lead byte alone, so the loop below
  // never reads past the end.
  if (length == 1 || at + length > text.size()) return {lead, 1};
  // The mask drops the length bits of the lead byte: for C2 A0 the length is 2, 0xC2 & 0x1F gives
  // 2, and appending the six bits 0x20 gives 0xA0, the no-break space.
  char32_t codePoint = lead & (0xFF >> (length + 1));
  for (std::size_t index = 1; index < length; ++index) {
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + index]) & 0x3F);
  }
  return {codePoint, length};
}

bool hasTextBesidesSpacesAndTabs(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto [codePoint, length] = codePointAt(text, at);
    const bool isSpace = codePoint == U'\t' || std::find(kSpaceSeparators.begin(), kSpaceSeparators.end(),
                                                         codePoint) != kSpaceSeparators.end();
    if (!isSpace) return true;
    at += length;
  }
  return false;
}

}  // namespace

RereverovSearchResultCellData::RereverovSearchResultCellData(
    std::string serviceName, const std::shared_ptr<const RereverovResultViewModal>& searchResultItem,
    const RandomDigitSource& randomDigit)
    : SearchResultCellDataModal(std::move(serviceName), searchResultItem) {
  // Both the item and its rereverovResult must be non-null, since they are dereferenced here.
  const auto& record = *searchResultItem->rereverovResult;
  resultTitle = searchResultItem->getTitle();
  // A subtitle of only spaces and tabs leaves resultSubtitle untouched; a line break counts as
  // text here and goes on to the condenser.
  if (const auto subtitle = searchResultItem->getSubTitle(); hasTextBesidesSpacesAndTabs(subtitle)) {
    resultSubtitle = searchclient::WhitespaceCondenser::condenseWhitespace(subtitle);
  }
  // Only an absent name becomes "Unknown"; an empty one stays empty.
  const auto displayName = record.getDisplayName().value_or("Unknown");
  switch (record.getPreViewType()) {
    case RereverovPreviewType::contact:
      contactImageKUID = -1;
      break;
    case RereverovPreviewType::intranetTool:
      resultImageName = "searchsdk-intranet-tools";
      break;
    case RereverovPreviewType::buildrApp:
      resultImageName = "searchsdk-service-buildr-colored";
      break;
    case RereverovPreviewType::department:
      resultImageName = "searchsdk-department";
      break;
    default:
      setInitials(displayName, randomDigit, "searchsdk-service-krostr-colored");
      break;
  }
  helpPageService = displayName;
  fourthRowExtension = searchResultItem->getExtension();
  fourthRowMobile = record.getMobileNumber();
}

}  // namespace searchkit
