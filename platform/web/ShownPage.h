#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Error.h"

namespace platform::web {

// What a headless browser shows once a load has settled: the page the server answered with, or
// the failure in its place.
struct ShownPage {
  std::string url;
  // 0 when no page could be loaded.
  int statusCode = 0;
  std::string body;
  std::optional<Error> error;

  // The failure shown in place of the page at `url`.
  static ShownPage failed(std::string url, Error error) {
    auto description = error.localizedDescription();
    return {std::move(url), 0, std::move(description), std::move(error)};
  }
};

}  // namespace platform::web
