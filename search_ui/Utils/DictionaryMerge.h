#pragma once

#include <map>

namespace searchkit {

// Stores every pair of `dict` into `into`, replacing the values of keys both hold; keys only
// `into` holds stay.
template <class Key, class Value, class Compare>
void merge(std::map<Key, Value, Compare>& into, const std::map<Key, Value, Compare>& dict) {
  for (const auto& [key, value] : dict) into.insert_or_assign(key, value);
}

}  // namespace searchkit
