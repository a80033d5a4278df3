#include "platform/foundation/JSONText.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

template <class JSON>
std::string textOf(const JSON& value, int indent) {
  return value.dump(indent, ' ', false, JSON::error_handler_t::replace);
}

}  // namespace

std::string JSONText::of(const nlohmann::json& value, int indent) { return textOf(value, indent); }

std::string JSONText::of(const nlohmann::ordered_json& value, int indent) { return textOf(value, indent); }

std::string JSONText::replacingInvalidBytes(const std::string& text) {
  // What the writer wrote is well-formed JSON, so reading it back cannot fail.
  return nlohmann::json::parse(of(nlohmann::json(text))).get<std::string>();
}

}  // namespace platform
