/*
 * Builds a console log line from its parts and cuts a compiler's function signature down to a bare
 * name. The two steps are separate: compose stamps the current time itself but writes the function
 * name exactly as given, so a full signature has to go through functionName first.
 */
#include "search_client/Config/LogLine.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"

namespace searchclient {
namespace {

// 12-hour clock with the milliseconds glued to the seconds, as the log readers expect.
constexpr std::string_view kDatePattern = "yyyy-MM-dd hh:mm:ssSSS";

std::string_view lastPathComponent(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// '~' keeps a destructor's name whole, while ':' is left out so that namespace and class
// qualifiers are cut off.
bool isIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '~';
}

}  // namespace

// Finds the '(' that opens the parameter list, then walks back over the name before it: "int
// ns::Foo::bar(int) const" gives "bar()".
std::string LogLine::functionName(std::string_view signature) {
  // Some compilers spell a file's own namespace "(anonymous namespace)": no parameter list.
  constexpr std::string_view kAnonymousNamespace = "(anonymous namespace)";
  // Parentheses inside template arguments do not count: in "std::function<void(int)> make()" the
  // first '(' is at depth 1, so the name found is "make".
  int templateDepth = 0;
  std::size_t parameters = std::string_view::npos;
  for (std::size_t i = 0; i < signature.size() && parameters == std::string_view::npos; ++i) {
    if (signature.substr(i).starts_with(kAnonymousNamespace)) {
      // One less than the length, because the loop's own ++i adds the last step.
      i += kAnonymousNamespace.size() - 1;
      continue;
    }
    if (signature[i] == '<') ++templateDepth;
    // A '>' without an open '<', as in "->", must not take the depth below zero, or a later '('
    // would not be seen at depth 0.
    if (signature[i] == '>' && templateDepth > 0) --templateDepth;
    if (signature[i] == '(' && templateDepth == 0) parameters = i;
  }
  // A plain name such as "main" has no parameter list and comes back unchanged, without "()".
  if (parameters == std::string_view::npos) return std::string(signature);
  std::size_t start = parameters;
  while (start > 0 && isIdentifierCharacter(signature[start - 1])) --start;
  return std::string(signature.substr(start, parameters - start)) + "()";
}

std::string LogLine::compose(LogEvent event, std::string_view message, std::string_view filePath,
                             std::int64_t lineNumber, std::string_view funcName,
                             const std::optional<std::string>& errorDescription) {
  const platform::DateFormatter formatter(kDatePattern);
  std::string text = formatter.string(platform::Clock::current()->nowMilliseconds());
  text += ' ';
  text += marker(event);
  text += '[';
  text += lastPathComponent(filePath);
  text += "]:";
  text += std::to_string(lineNumber);
  text += ' ';
  text += funcName;
  text += " ::: MESSAGE ::: ";
  text += message;
  if (errorDescription) text += " ::: ERROR :::Optional(" + *errorDescription + ")";
  return text;
}

}  // namespace searchclient
