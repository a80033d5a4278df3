/*
 * Keeps a list of fields together with an index from lower-cased name to position in that list, so
 * that order and spelling survive while look-ups ignore case. Changes look a name up first, and
 * one not yet held goes to the end. The two containers must change together: a stale position
 * would make find return the wrong field.
 */
#include "platform/net/HTTPHeaderFields.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

HTTPHeaderFields::HTTPHeaderFields(std::initializer_list<Field> fields) {
  for (const auto& [name, value] : fields) add(name, value);
}

void HTTPHeaderFields::set(std::string_view name, std::string_view value) {
  // A replaced field keeps its place in the order, and its index entry stays right because the new
  // spelling gives the same key.
  if (auto* found = find(name)) {
    *found = Field(name, value);
  } else {
    // The size before the field is added is the position it will get.
    positions_.emplace(key(name), fields_.size());
    fields_.emplace_back(name, value);
  }
}

void HTTPHeaderFields::add(std::string_view name, std::string_view value) { append(name, ", ", value); }

void HTTPHeaderFields::continueValue(std::string_view name, std::string_view text) { append(name, " ", text); }

void HTTPHeaderFields::append(std::string_view name, std::string_view separator, std::string_view text) {
  // The separator goes only between two texts: adding "a" and then "b" gives "a, b", while a first
  // text is stored alone.
  if (auto* found = find(name)) {
    found->second.append(separator).append(text);
  } else {
    set(name, text);
  }
}

void HTTPHeaderFields::remove(std::string_view name) {
  const auto position = positions_.find(key(name));
  if (position == positions_.end()) return;
  fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(position->second));
  // Erasing moves the later fields down by one, so their stored positions are all built anew.
  positions_.clear();
  for (std::size_t each = 0; each < fields_.size(); ++each) positions_.emplace(key(fields_[each].first), each);
}

std::optional<std::string> HTTPHeaderFields::value(std::string_view name) const {
  if (const auto* found = find(name)) return found->second;
  return std::nullopt;
}

bool HTTPHeaderFields::contains(std::string_view name) const { return find(name) != nullptr; }

bool HTTPHeaderFields::namesEqual(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for most negative values, which a plain char may hold.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::string HTTPHeaderFields::key(std::string_view name) {
  std::string lowered(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
  return lowered;
}

HTTPHeaderFields::Field* HTTPHeaderFields::find(std::string_view name) {
  const auto position = positions_.find(key(name));
  return position == positions_.end() ? nullptr : &fields_[position->second];
}

const HTTPHeaderFields::Field* HTTPHeaderFields::find(std::string_view name) const {
  const auto position = positions_.find(key(name));
  return position == positions_.end() ? nullptr : &fields_[position->second];
}

}  // namespace platform::net
