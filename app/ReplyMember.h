#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "platform/foundation/Error.h"

namespace keyvant {

// What a screen shows next comes from a member of the server's reply, read here for every screen.
// A well-formed reply without that member, or with it in another shape, is one the phone could not
// read: the failure each screen says as it says any other, never an empty list nor nothing at all.
// A list that is there and empty is read, as empty.
class ReplyMember {
 public:
  enum class Shape {
    // A list, whatever its elements.
    list,
    // A list of nothing but objects.
    objectList,
    object,
    // An object of nothing but texts.
    textObject,
    text,
  };

  // The member read, or why there is none. `value` points into the reply it was read from.
  struct Read {
    const nlohmann::json* value = nullptr;
    std::optional<platform::Error> error;

    explicit operator bool() const { return value != nullptr; }
    // A member of this one, read alike; this one's error when it was not read.
    Read member(const char* key, Shape shape) const;
    // The first element of this list, read alike: an empty list has none to read.
    Read first(Shape shape) const;
  };

  // The member `key` of a request's reply: the request's own error when it failed, else the member
  // when the reply holds it in `shape`, else the error of a reply that could not be read.
  static Read of(const std::optional<nlohmann::json>& reply, const std::optional<platform::Error>& error,
                 const char* key, Shape shape);
  static Read of(std::optional<nlohmann::json>&& reply, const std::optional<platform::Error>& error,
                 const char* key, Shape shape) = delete;
  // The first of `keys` that `object` holds in `shape`, for a reply that may carry any of them.
  static Read firstOf(const nlohmann::json& object, std::initializer_list<const char*> keys, Shape shape);
};

}  // namespace keyvant
