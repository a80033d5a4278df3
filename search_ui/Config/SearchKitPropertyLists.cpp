/*
 * Looks a key up in two property lists and converts what it finds to the type asked for. The typed
 * getters go through value, which settles which list wins before any type is checked. A host value
 * of the wrong type therefore gives nothing, even if the framework's list has a usable one.
 */
#include "search_ui/Config/SearchKitPropertyLists.h"

#include "search_ui/Utils/HexColor.h"

namespace searchkit {

const platform::PropertyValue* SearchKitPropertyLists::value(const std::string& key) const {
  for (const auto* list : {&appInfoPropertyList_, &frameworkConfigPropertyList_}) {
    const auto found = list->find(key);
    if (found != list->end()) return &found->second;
  }
  return nullptr;
}

std::optional<std::string> SearchKitPropertyLists::string(const std::string& key) const {
  const auto* found = value(key);
  const auto* text = found ? found->stringValue() : nullptr;
  return text ? std::optional(*text) : std::nullopt;
}

std::optional<platform::ui::Color> SearchKitPropertyLists::color(const std::string& key) const {
  const auto text = string(key);
  return text ? std::optional(hexStringToUIColor(*text)) : std::nullopt;
}

std::optional<float> SearchKitPropertyLists::size(const std::string& key) const {
  const auto* found = value(key);
  if (!found) return std::nullopt;
  // A size written as 14.5 is read here and a whole 14 below; a size written as text gives none.
  if (const auto real = found->doubleValue()) return static_cast<float>(*real);
  if (const auto whole = found->integerValue()) return static_cast<float>(*whole);
  return std::nullopt;
}

}  // namespace searchkit
