#include "platform/net/HTTPHeaderFields.h"

#include <algorithm>
#include <cctype>

namespace platform::net {

HTTPHeaderFields::HTTPHeaderFields(std::initializer_list<Field> fields) {
  for (const auto& [name, value] : fields) add(name, value);
}

void HTTPHeaderFields::set(std::string_view name, std::string_view value) {
  if (auto found = find(name); found != fields_.end()) {
    *found = Field(name, value);
  } else {
    fields_.emplace_back(name, value);
  }
}

void HTTPHeaderFields::add(std::string_view name, std::string_view value) {
  if (auto found = find(name); found != fields_.end()) {
    found->second.append(", ").append(value);
  } else {
    fields_.emplace_back(name, value);
  }
}

void HTTPHeaderFields::remove(std::string_view name) {
  if (auto found = find(name); found != fields_.end()) fields_.erase(found);
}

std::optional<std::string> HTTPHeaderFields::value(std::string_view name) const {
  if (auto found = find(name); found != fields_.end()) return found->second;
  return std::nullopt;
}

bool HTTPHeaderFields::contains(std::string_view name) const { return find(name) != fields_.end(); }

bool HTTPHeaderFields::namesEqual(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::vector<HTTPHeaderFields::Field>::iterator HTTPHeaderFields::find(std::string_view name) {
  return std::find_if(fields_.begin(), fields_.end(),
                      [&](const Field& field) { return namesEqual(field.first, name); });
}

std::vector<HTTPHeaderFields::Field>::const_iterator HTTPHeaderFields::find(std::string_view name) const {
  return std::find_if(fields_.begin(), fields_.end(),
                      [&](const Field& field) { return namesEqual(field.first, name); });
}

}  // namespace platform::net
