/*
 * Decides whether names, groups, screen names and property sets may be kept. filterEventWithName
 * and validateScreenName first ask KAPIIManager whether collection is on, then apply the length
 * and character rules and stop at the first that fails. No state is kept and no reason is
 * reported: callers get a bare yes or no.
 */
#include "KAnalytics/common/KAFilters.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAPIIManager.h"

namespace kanalytics {
namespace {

bool isAcceptedNameCharacter(char character) {
  return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'Z') ||
         (character >= 'a' && character <= 'z') || character == '_';
}

}  // namespace

bool KAFilters::shouldCollectData() { return KAPIIManager::getInstance().shouldCollectData(); }

bool KAFilters::validateString(const std::optional<std::string>& string, std::size_t maxLength,
                               const std::string& type) {
  return !checkIfLengthExceeds(string, maxLength, type) && hasAcceptableChars(string, type);
}

bool KAFilters::checkIfLengthExceeds(const std::optional<std::string>& string, std::size_t maxLength,
                                     const std::string& /*type*/) {
  return string && !string->empty() && utf16Length(*string) > maxLength;
}

// An absent string fails except as a screen, so an event needs a group, though an empty one
// passes.
bool KAFilters::hasAcceptableChars(const std::optional<std::string>& string, const std::string& type) {
  if (type == "screen") return true;
  if (!string) return false;
  for (const char character : *string) {
    if (!isAcceptedNameCharacter(character)) return false;
  }
  return true;
}

bool KAFilters::validateScreenName(const std::optional<std::string>& screenName) {
  return shouldCollectData() && validateString(screenName, kMaxNameLength, "screen");
}

bool KAFilters::filterEventWithName(const std::optional<std::string>& name,
                                    const std::optional<std::string>& group,
                                    const std::optional<platform::PropertyValue>& properties) {
  return shouldCollectData() && validateString(name, kMaxNameLength, "event") &&
         validateString(group, kMaxNameLength, "group") &&
         validateProperties(properties, kMaxPropertiesLength);
}

bool KAFilters::validateProperties(const std::optional<platform::PropertyValue>& properties,
                                   std::size_t maxLength) {
  if (!properties) return true;
  const auto json = properties->toJson();
  if (!json) return false;
  try {
    // The indentation counts too: {"a":1} becomes 12 units over three lines, not 7.
    return utf16Length(json->dump(2)) <= maxLength;
  } catch (const nlohmann::json::exception&) {
    return false;  // text that is not UTF-8
  }
}

// Counts by lead byte without checking the bytes that follow: "aé" is 3 bytes and 2 units, an
// emoji of 4 bytes is 2 units.
std::size_t KAFilters::utf16Length(const std::string& utf8) {
  std::size_t length = 0;
  for (std::size_t index = 0; index < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[index]);
    if (lead < 0x80) {
      index += 1;
    } else if (lead >> 5 == 0x6) {
      index += 2;
    } else if (lead >> 4 == 0xE) {
      index += 3;
    } else if (lead >> 3 == 0x1E) {
      index += 4;
      length += 1;  // a surrogate pair
    } else {
      // A stray byte counts as one unit and moves on by one, so the loop ends on malformed text
      // too.
      index += 1;
    }
    length += 1;
  }
  return length;
}

}  // namespace kanalytics
