/*
 * Converts a module to and from its number and its text. The number converts back exactly but the
 * text does not: "Subscribers" goes out, while only "Subcribers" comes in as subscriber.
 */
#include "search_client/Model/WidgetData/BlastrModuleType.h"

namespace searchclient {

std::int64_t getModuleID(BlastrModuleType type) { return static_cast<std::int64_t>(type); }

std::string_view getModuleName(BlastrModuleType type) {
  switch (type) {
    case BlastrModuleType::campaign:
      return "Campaigns";
    case BlastrModuleType::subscriber:
      return "Subscribers";
    case BlastrModuleType::list:
      return "Lists";
    case BlastrModuleType::other:
      break;
  }
  return "Unknown";
}

std::optional<BlastrModuleType> blastrModuleTypeFromRawValue(std::int64_t value) {
  // Tested before the cast, which would cut a 64-bit value to the enum's int: 4294967297 would
  // become 1, campaign.
  if (value < 1 || value > 4) return std::nullopt;
  return static_cast<BlastrModuleType>(value);
}

BlastrModuleType blastrModuleTypeFromModuleText(std::string_view text) {
  if (text == "Campaigns") return BlastrModuleType::campaign;
  if (text == "Subcribers") return BlastrModuleType::subscriber;
  if (text == "Lists") return BlastrModuleType::list;
  return BlastrModuleType::other;
}

}  // namespace searchclient
