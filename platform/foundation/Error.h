#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace platform {

// The one error value passed to completions: domain, code and user info.
struct Error {
  static constexpr const char* kLocalizedDescriptionKey = "localizedDescription";

  std::string domain;
  std::int64_t code = 0;
  std::map<std::string, std::string> userInfo;

  Error() = default;
  Error(std::string domain, std::int64_t code, std::map<std::string, std::string> userInfo = {});
  static Error withDescription(std::string domain, std::int64_t code, std::string description);

  // The user-info description when there is one, else the platform's generic sentence.
  std::string localizedDescription() const;
  // "Error Domain=<domain> Code=<code> ..." for log lines.
  std::string description() const;

  bool operator==(const Error&) const = default;
};

}  // namespace platform
