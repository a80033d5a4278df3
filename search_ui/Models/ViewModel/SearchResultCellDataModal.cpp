/*
 * Holds what the row types share: a digit source, the choice between initials and an image, and
 * the date text.
 */
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

#include <random>

#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Models/ViewModel/StringIconName.h"
#include "search_ui/Utils/DateUtils.h"

namespace searchkit {

SearchResultCellDataModal::RandomDigitSource SearchResultCellDataModal::systemRandomDigits() {
  return [] {
    // One engine per thread, seeded on first use there, so threads share no generator state.
    thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 9)(engine);
  };
}

void SearchResultCellDataModal::setInitials(const std::string& text, const RandomDigitSource& randomDigit,
                                            const std::optional<std::string>& fallbackImageName) {
  auto initials = iConName(text);
  // Without a fallback, empty initials are still stored and coloured. The fallback path draws no
  // digit.
  if (initials.empty() && fallbackImageName) {
    resultImageName = fallbackImageName;
    return;
  }
  textIconForResult = std::move(initials);
  textIconForResultColor = SearchKitConstants::getRandomColor(randomDigit());
}

std::string SearchResultCellDataModal::formatted(std::int64_t milliseconds) {
  return DateUtils::getDisaplayableDate(milliseconds);
}

}  // namespace searchkit
