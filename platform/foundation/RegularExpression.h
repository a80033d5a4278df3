#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/UTF16.h"

namespace platform {

// An ICU regular expression with the platform's matching rules: offsets in UTF-16 units, the
// whole text searched with transparent bounds. A compiled expression is immutable and may be used
// from any thread.
class RegularExpression {
 public:
  static constexpr const char* kErrorDomain = "platform.RegularExpression";
  static constexpr int kInvalidPattern = 1;
  // The search ran out of its time or stack before it ended.
  static constexpr int kTimedOut = 2;
  static constexpr int kStackExhausted = 3;

  struct Options {
    bool caseInsensitive = false;
    // Steps of the match engine, roughly milliseconds; 0 is no limit.
    std::int32_t timeLimit = 0;
    // Bytes of backtracking stack; 0 is unlimited (ICU's default is 8 MB).
    std::int32_t stackLimit = 8 * 1024 * 1024;
  };

  struct Compiled {
    std::shared_ptr<const RegularExpression> expression;
    // Set, with no expression, when the pattern does not compile.
    std::optional<Error> error;
  };

  struct Matches {
    // Every match in order, empty matches included.
    std::vector<UTF16Range> ranges;
    // Set when the search stopped early; the ranges found before stay.
    std::optional<Error> error;
  };

  static Compiled compile(std::string_view pattern);
  static Compiled compile(std::string_view pattern, Options options);

  Matches matches(std::string_view text) const;

  ~RegularExpression();
  RegularExpression(const RegularExpression&) = delete;
  RegularExpression& operator=(const RegularExpression&) = delete;

 private:
  struct Impl;
  explicit RegularExpression(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
