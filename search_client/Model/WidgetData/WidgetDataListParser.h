#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"
#include "search_client/Model/WidgetData/WidgetDataIdentifierList.h"
#include "search_client/Model/WidgetData/WidgetDataListTexts.h"

namespace searchclient {

// The list parse every widget-data service shares: each object of an array is built in order, and a
// bad one is dropped, told to the host's error listener and logged, without stopping the rest.
class WidgetDataListParser {
 public:
  // `build` keeps the item it made and returns nothing, or returns why it could not.
  using Build = std::function<std::optional<WidgetDataErrorTypes>(const nlohmann::json& object)>;

  // Anything but an array has no objects.
  static void forEachObject(const nlohmann::json& array, const WidgetDataListTexts& texts,
                            const Build& build);
  static void report(const WidgetDataErrorTypes& error, const WidgetDataListTexts& texts);

  // For a block whose entries each hold several lists of objects: calls `visit` with each entry's
  // list under each key, keys in the given order; a list of another shape is skipped.
  using VisitList = std::function<void(const nlohmann::json& list, std::size_t keyIndex)>;
  static void forEachInnerList(const nlohmann::json& entries, std::initializer_list<const char*> keys,
                               const VisitList& visit);

  // The items `make` built from the array's objects, in order.
  template <typename Item, typename Make>
  static std::vector<Item> itemsOf(const nlohmann::json& array, const WidgetDataListTexts& texts, Make make) {
    std::vector<Item> items;
    forEachObject(array, texts, [&](const nlohmann::json& object) -> std::optional<WidgetDataErrorTypes> {
      WidgetDataOutcome<Item> outcome = make(object);
      if (auto* error = std::get_if<WidgetDataErrorTypes>(&outcome)) return *error;
      items.push_back(std::move(std::get<Item>(outcome)));
      return std::nullopt;
    });
    return items;
  }
};

}  // namespace searchclient
