#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The rules names, groups, screen names and property sets must pass before the SDK keeps them.
class KAFilters {
 public:
  static constexpr std::size_t kMaxNameLength = 250;
  static constexpr std::size_t kMaxPropertiesLength = 100000;

  static bool shouldCollectData();
  static bool validateString(const std::optional<std::string>& string, std::size_t maxLength,
                             const std::string& type);
  // An empty or absent string never exceeds; lengths count UTF-16 code units.
  static bool checkIfLengthExceeds(const std::optional<std::string>& string, std::size_t maxLength,
                                   const std::string& type);
  // "screen" takes anything; every other type only letters, digits and underscores.
  static bool hasAcceptableChars(const std::optional<std::string>& string, const std::string& type);
  static bool validateScreenName(const std::optional<std::string>& screenName);
  static bool filterEventWithName(const std::optional<std::string>& name,
                                  const std::optional<std::string>& group,
                                  const std::optional<platform::PropertyValue>& properties);
  // Absent properties pass; others must have a JSON form whose pretty-printed text fits the limit.
  static bool validateProperties(const std::optional<platform::PropertyValue>& properties,
                                 std::size_t maxLength);

  static std::size_t utf16Length(const std::string& utf8);
};

}  // namespace kanalytics
