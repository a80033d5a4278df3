/*
 * Compiles patterns with ICU and lists where they match in a text. Compiling yields either a
 * shared immutable expression or an error; each search then makes its own matcher from the
 * compiled pattern, so searches share no changing state. ICU status codes travel through both
 * steps and are turned into the class's own error codes at the end.
 */
#include "platform/foundation/RegularExpression.h"

#include <unicode/regex.h>
#include <unicode/utypes.h>

#include <string>

#include "platform/foundation/internal/IcuText.h"

namespace platform {

// Keeps the ICU types out of the header. The options stay beside the pattern because the time and
// stack limits are set on each matcher, not at compile time.
struct RegularExpression::Impl {
  std::unique_ptr<icu::RegexPattern> pattern;
  Options options;
};

namespace {

// Any status other than the two limits is reported as kInvalidPattern, with ICU's name for it as
// the description.
Error errorFor(UErrorCode status) {
  int code = RegularExpression::kInvalidPattern;
  if (status == U_REGEX_TIME_OUT) code = RegularExpression::kTimedOut;
  if (status == U_REGEX_STACK_OVERFLOW) code = RegularExpression::kStackExhausted;
  return Error::withDescription(RegularExpression::kErrorDomain, code, u_errorName(status));
}

}  // namespace

RegularExpression::RegularExpression(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RegularExpression::~RegularExpression() = default;

RegularExpression::Compiled RegularExpression::compile(std::string_view pattern) { return compile(pattern, Options{}); }

RegularExpression::Compiled RegularExpression::compile(std::string_view pattern, Options options) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError parseError{};
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      internal::icuText(pattern), options.caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
  if (U_FAILURE(status) || !compiled) return {nullptr, errorFor(U_FAILURE(status) ? status : U_REGEX_INTERNAL_ERROR)};
  auto impl = std::make_unique<Impl>(Impl{std::move(compiled), options});
  // The constructor is private, so std::make_shared could not call it.
  return {std::shared_ptr<const RegularExpression>(new RegularExpression(std::move(impl))), std::nullopt};
}

RegularExpression::Matches RegularExpression::matches(std::string_view text) const {
  Matches found;
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to this string without copying it, so it must be a named local that
  // outlives the matcher.
  const auto subject = internal::icuText(text);
  const std::unique_ptr<icu::RegexMatcher> matcher(impl_->pattern->matcher(subject, status));
  if (U_FAILURE(status) || !matcher) {
    found.error = errorFor(U_FAILURE(status) ? status : U_REGEX_INTERNAL_ERROR);
    return found;
  }
  matcher->useTransparentBounds(true);
  matcher->setTimeLimit(impl_->options.timeLimit, status);
  matcher->setStackLimit(impl_->options.stackLimit, status);
  // A search that hits a limit makes find return false with a failed status. The loop ends as it
  // does after the last match, and the check below it tells the two apart.
  while (U_SUCCESS(status) && matcher->find(status)) {
    const auto start = matcher->start(status);
    const auto end = matcher->end(status);
    if (U_FAILURE(status)) break;
    found.ranges.push_back({static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)});
  }
  if (U_FAILURE(status)) found.error = errorFor(status);
  return found;
}

}  // namespace platform
