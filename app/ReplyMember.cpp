/*
 * Looks members up in a JSON reply and checks their shape, giving the caller either a pointer to a
 * usable value or an error. A failed Read passes through `member` and `first` unchanged, so a
 * chain of calls ends with its earliest error. Values are pointed to, not copied, so the reply
 * must stay alive and unmodified while a Read is in use.
 */
#include "app/ReplyMember.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"

namespace keyvant {
namespace {

using Shape = ReplyMember::Shape;
using Read = ReplyMember::Read;

// True for an empty container, so [] passes as objectList and {} as textObject. Over an object
// this tests the values, not the keys.
bool allOf(const nlohmann::json& value, bool (nlohmann::json::*test)() const noexcept) {
  return std::all_of(value.begin(), value.end(),
                     [test](const nlohmann::json& each) { return (each.*test)(); });
}

bool hasShape(const nlohmann::json& value, Shape shape) {
  switch (shape) {
    case Shape::list:
      return value.is_array();
    case Shape::objectList:
      return value.is_array() && allOf(value, &nlohmann::json::is_object);
    case Shape::object:
      return value.is_object();
    case Shape::textObject:
      return value.is_object() && allOf(value, &nlohmann::json::is_string);
    case Shape::text:
      return value.is_string();
  }
  return false;
}

Read unreadable() { return {nullptr, AccountsServerReply::jsonParseError()}; }

Read shaped(const nlohmann::json* value, Shape shape) {
  return value != nullptr && hasShape(*value, shape) ? Read{value, std::nullopt} : unreadable();
}

// A member holding JSON null still gives a pointer; the shape check then turns it away.
const nlohmann::json* memberOf(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

Read ReplyMember::Read::member(const char* key, Shape shape) const {
  if (!value) return *this;
  return shaped(memberOf(*value, key), shape);
}

Read ReplyMember::Read::first(Shape shape) const {
  if (!value) return *this;
  return shaped(value->is_array() && !value->empty() ? &value->front() : nullptr, shape);
}

Read ReplyMember::of(const std::optional<nlohmann::json>& reply, const std::optional<platform::Error>& error,
                     const char* key, Shape shape) {
  if (error) return {nullptr, error};
  return shaped(reply ? memberOf(*reply, key) : nullptr, shape);
}

Read ReplyMember::firstOf(const nlohmann::json& object, std::initializer_list<const char*> keys,
                          Shape shape) {
  for (const char* key : keys) {
    // A wrong shape does not end the search: for text, {"a":1,"b":"x"} with keys a, b gives "x".
    if (const auto* value = memberOf(object, key); value != nullptr && hasShape(*value, shape)) {
      return {value, std::nullopt};
    }
  }
  return unreadable();
}

}  // namespace keyvant
