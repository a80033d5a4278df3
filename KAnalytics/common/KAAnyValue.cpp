/*
 * Converts a property-list value into a KAAnyValue by switching on its type, calling itself for
 * the elements of arrays and dictionaries, so nested containers are rebuilt at every depth. Raw
 * data is the one kind that changes its nature: it becomes a descriptive text.
 */
#include "KAnalytics/common/KAAnyValue.h"

namespace kanalytics {
namespace {

std::string dataDescription(const platform::Data& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(data.size() * 2);
  for (const auto byte : data) {
    // The high half of the byte is written first, and the cast to unsigned keeps the table index
    // within 0 to 15. The bytes 10 and 255 give "{length = 2, bytes = 0x0aff}".
    hex += kDigits[static_cast<unsigned char>(byte) >> 4];
    hex += kDigits[static_cast<unsigned char>(byte) & 0xf];
  }
  return "{length = " + std::to_string(data.size()) + ", bytes = 0x" + hex + "}";
}

}  // namespace

KAAnyValue KAAnyValue::fromPropertyValue(const platform::PropertyValue& value) {
  using Type = platform::PropertyValue::Type;
  switch (value.type()) {
    case Type::null:
      return {};
    case Type::boolean:
      return *value.boolValue();
    case Type::integer:
      return *value.integerValue();
    case Type::real:
      return *value.doubleValue();
    case Type::string:
      return *value.stringValue();
    case Type::data:
      return Other{dataDescription(*value.dataValue())};
    case Type::date:
      return *value.dateValue();
    case Type::array: {
      Array array;
      array.reserve(value.arrayValue()->size());
      for (const auto& element : *value.arrayValue()) array.push_back(fromPropertyValue(element));
      return array;
    }
    case Type::dictionary: {
      Dictionary dictionary;
      for (const auto& [key, element] : *value.dictionaryValue())
        dictionary.emplace_back(key, fromPropertyValue(element));
      return dictionary;
    }
  }
  // Reached only by a type outside the cases above, which then reads as null.
  return {};
}

}  // namespace kanalytics
