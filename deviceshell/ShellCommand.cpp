/*
 * Reads one line of the shell into a ShellCommand. parse() strips the comment, looks the first
 * word up in the grammar() table and hands the rest, wrapped in an ArgumentReader, to that entry's
 * parser, which fills fields of the command and answers whether it succeeded. Reader and parser
 * share one error string: the reader writes the cause of a malformed quote, and reject() adds the
 * command's own message only where nothing is written yet. So the error must be empty when a
 * parser starts, which parse() sees to. help() prints from the same table.
 */
#include "deviceshell/ShellCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "deviceshell/HelpLine.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"

namespace deviceshell {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";
// About thirty years: far enough for any script, and still exact in milliseconds.
constexpr double kMaxSeconds = 1e9;
// Farther than any screen reaches, in points.
constexpr double kMaxCoordinate = 1e5;
// More than a finger's path needs.
constexpr std::size_t kMaxDragPoints = 100;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // The search from the end cannot fail, because `first` already found a character that is no
  // blank. The result is a view into `text`, not a copy.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The line before its comment: a "#" after a blank, outside double quotes, starts one.
std::string_view withoutComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const char character = line[at];
    // An escaped character inside quotes is stepped over, so that \" does not end the quote and
    // expose a later "#". The rule matches how quotedText() reads escapes.
    if (quoted && character == '\\') {
      ++at;
    } else if (character == '"') {
      quoted = !quoted;
    } else if (!quoted && character == '#' && at > 0 && (line[at - 1] == ' ' || line[at - 1] == '\t')) {
      // "tap Save # now" is cut to "tap Save ", while "tap a#b" stays whole, which also lets a URL
      // keep its fragment. A "#" in the first column is not cut either; holdsCommand() looks for
      // that one.
      return line.substr(0, at);
    }
  }
  return line;
}

// An argument as written: `quoted` when it came in double quotes.
struct Argument {
  // The text without its enclosing quotes and with its escapes resolved. Parsers look at `quoted`
  // to tell a text from a place: 3 may be a row's number, "3" is the text a row shows.
  std::string value;
  bool quoted = false;
};

// Reads the arguments of one line, left to right. Each read answers absent, with why in `error`,
// when the line is malformed there.
class ArgumentReader {
 public:
  // Trimming here and after every read keeps rest_ free of blanks at both ends. So an empty rest_
  // means the end of the line, and its first character starts the next argument.
  ArgumentReader(std::string_view rest, std::string& error) : rest_(trimmed(rest)), error_(error) {}

  bool atEnd() const { return rest_.empty(); }

  // Takes `flag` when it is the next word.
  bool skipFlag(std::string_view flag) {
    const auto end = rest_.find_first_of(kBlanks);
    // The whole word has to match, so "--finally" is not "--final". A flag in quotes does not
    // match either, as the quote belongs to the compared word: that is how a text equal to a flag
    // is given.
    if (rest_.substr(0, end) != flag) return false;
    rest_ = end == std::string_view::npos ? std::string_view() : trimmed(rest_.substr(end));
    return true;
  }

  // Takes `flag` into `given` when it is the next word; false, with why in `error`, when it comes
  // again right after it: a flag is given once.
  bool takeFlag(std::string_view flag, std::string_view command, bool& given) {
    given = skipFlag(flag);
    // Only a second flag right behind the first is caught here. One further on is left to the
    // parser: "speak --final hi --final" says "hi --final".
    if (!given || !skipFlag(flag)) return true;
    error_ = std::string(command) + " takes " + std::string(flag) + " once";
    return false;
  }

  // One blank-free word or one quoted text.
  std::optional<Argument> next() {
    // The end of the line is no fault of the reader's, so `error` stays empty and the caller's
    // reject() says what was expected. An unclosed quote does set it.
    if (rest_.empty()) return std::nullopt;
    if (rest_.front() == '"') return quotedText();
    const auto end = rest_.find_first_of(kBlanks);
    Argument word{std::string(rest_.substr(0, end)), false};
    rest_ = end == std::string_view::npos ? std::string_view() : trimmed(rest_.substr(end));
    return word;
  }

  // Everything left, as written.
  std::string_view rest() { return std::exchange(rest_, {}); }

  // Everything left as one argument: a quoted text that ends the line, or the text as written.
  std::optional<Argument> remainder() {
    if (rest_.empty()) return std::nullopt;
    // Inner blanks stay as written: "tab Sign in" gives the one argument "Sign in" without quotes.
    if (rest_.front() != '"') return Argument{std::string(rest()), false};
    auto text = quotedText();
    if (text && !rest_.empty()) return fail("unexpected text after the closing quote");
    return text;
  }

 private:
  std::optional<Argument> quotedText() {
    std::string value;
    // Starts behind the opening quote, which the caller has seen.
    for (std::size_t at = 1; at < rest_.size(); ++at) {
      const char character = rest_[at];
      if (character == '"') {
        // No blank is needed after the closing quote: from "a"b the next read gets b.
        rest_ = trimmed(rest_.substr(at + 1));
        return Argument{std::move(value), true};
      }
      if (character == '\\' && at + 1 < rest_.size() && (rest_[at + 1] == '"' || rest_[at + 1] == '\\')) {
        ++at;
      }
      value += rest_[at];
    }
    return fail("the quote is not closed");
  }

  std::optional<Argument> fail(std::string why) {
    error_ = std::move(why);
    return std::nullopt;
  }

  // A view into the line being parsed, which has to outlive the reader; what parsers keep is
  // copied into strings.
  std::string_view rest_;
  // Copies of a reader refer to the same string, so a fault found while reading ahead on a copy is
  // reported too.
  std::string& error_;
};

// A positive decimal number of seconds ("30", "0.5"), in milliseconds.
std::optional<std::chrono::milliseconds> seconds(std::string_view text) {
  double value = 0;
  // The fixed format takes no exponent: in "1e3" reading stops at "e", and the check on `end`
  // below refuses the text because something is left.
  const auto [end, problem] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // from_chars also reads "inf" and "nan", hence the check for a finite value. It comes before
  // llround(), whose result is unspecified when the value does not fit.
  if (!std::isfinite(value) || value > kMaxSeconds) return std::nullopt;
  const auto milliseconds = std::llround(value * 1000);
  // Tested after rounding, so that a span too short for the clock's unit is refused rather than
  // taken as none: "0.5" gives 500, "0.0004" rounds to 0 and is absent.
  if (milliseconds <= 0) return std::nullopt;
  return std::chrono::milliseconds(milliseconds);
}

// A refusal of `text` as the seconds of `name`: past the most the shell takes said as such, `usage`
// for anything else that is no number of seconds.
std::string whyNotSeconds(std::string_view text, std::string_view name, std::string usage) {
  double value = 0;
  const auto [end, problem] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // Says whether the text was a number to its end. "2000000000" was, and lies past the most, so
  // the limit is named; "12x" was not, and "-5" is not too large, so both get the usage. A number
  // too large even for a double comes back as out of range and also gets the limit.
  const bool whole = end == text.data() + text.size();
  const bool pastTheMost = problem == std::errc() && std::isfinite(value) && value > kMaxSeconds;
  if (whole && (problem == std::errc::result_out_of_range || pastTheMost)) {
    return std::string(name) + " takes at most " + std::to_string(static_cast<std::int64_t>(kMaxSeconds)) +
           " seconds (about thirty years)";
  }
  return usage;
}

// "5-3-2024 12:00", a day and a time of day in the phone's time zone, in milliseconds since 1970.
std::optional<std::int64_t> wallTime(std::string_view text) {
  // The formatter is made anew for each call, so the text is read in the zone that is current at
  // that moment.
  return platform::DateFormatter("d-M-yyyy HH:mm", "en_US_POSIX", platform::Locale::currentTimeZone())
      .date(text);
}

std::optional<int> index(std::string_view digits) {
  int value = 0;
  // from_chars accepts a minus sign, and "-0" would otherwise pass as 0. With signs refused, the
  // result is zero or more; digits that do not fit an int are reported as a problem below and give
  // absent.
  if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
  const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (problem != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// "N" (a row of the first section) or "S.R"; absent for anything else.
std::optional<platform::ui::IndexPath> place(std::string_view text) {
  // "2" becomes section 0, row 2, and "1.3" becomes section 1, row 3. Only the first dot splits,
  // so "1.2.3" fails on its row "2.3", and ".3" fails on its empty section.
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) {
    const auto row = index(text);
    return row ? std::optional<platform::ui::IndexPath>(platform::ui::IndexPath{0, *row}) : std::nullopt;
  }
  const auto section = index(text.substr(0, dot));
  const auto row = index(text.substr(dot + 1));
  if (!section || !row) return std::nullopt;
  return platform::ui::IndexPath{*section, *row};
}

using Parser = std::function<bool(ArgumentReader&, ShellCommand&, std::string& error)>;

// False, with `why` unless the reader already said what is wrong.
bool reject(std::string& error, std::string why) {
  // A message already there comes from the reader and is more exact: for a quote left open after
  // "type Name", the answer is that the quote is not closed, not that the text is absent.
  if (error.empty()) error = std::move(why);
  return false;
}

// A parser for a command that takes nothing.
Parser bare(std::string name) {
  return [name = std::move(name)](ArgumentReader& arguments, ShellCommand&, std::string& error) {
    return arguments.atEnd() || reject(error, name + " takes no arguments");
  };
}

// A parser for a command whose one argument takes the rest of the line.
Parser withText(std::string name, std::string what) {
  return [name = std::move(name), what = std::move(what)](ArgumentReader& arguments, ShellCommand& command,
                                                          std::string& error) {
    // With the empty case handled first, an absent remainder below means a malformed quote. The
    // reader has then set the error, and a plain false is enough.
    if (arguments.atEnd()) return reject(error, name + " needs " + what);
    auto argument = arguments.remainder();
    if (!argument) return false;
    command.argument = std::move(argument->value);
    return true;
  };
}

// A parser for a command whose one argument is one of two words; `usage` says which when it is not.
Parser eitherWord(std::string first, std::string second, std::string usage) {
  return [first = std::move(first), second = std::move(second), usage = std::move(usage)](
             ArgumentReader& arguments, ShellCommand& command, std::string& error) {
    auto word = arguments.next();
    // Both words are compared exactly, case included, and anything after the word is refused with
    // the same usage.
    if (!word || (word->value != first && word->value != second) || !arguments.atEnd()) {
      return reject(error, usage);
    }
    command.argument = std::move(word->value);
    return true;
  };
}

// "tap TARGET in ROW" names a control that every row repeats by the row's text.
bool parseTap(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  // Reads ahead on a copy, so that `arguments` is untouched when the line turns out not to have
  // the "in ROW" form. "tap Save in Hall lamp" gives the target "Save" and the row text "Hall
  // lamp". "tap Sign in" has nothing after "in", so it falls through and the whole "Sign in" is
  // the target. A target of several words needs quotes before "in": "tap Log out in Hall" is one
  // target, because the word after "Log" is "out".
  auto inRow = arguments;
  const auto target = inRow.next();
  if (target && inRow.skipFlag("in") && !inRow.atEnd()) {
    auto row = inRow.remainder();
    if (!row) return false;
    command.argument = target->value;
    command.text = std::move(row->value);
    return true;
  }
  return withText("tap", "a target")(arguments, command, error);
}

// The target is a single word or a quoted text, and the rest of the line is what gets typed: "type
// Name Ann Lee" types "Ann Lee" into "Name". A target with blanks has to be quoted, or its second
// word becomes part of the text.
bool parseType(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto target = arguments.next();
  if (!target) return reject(error, "type needs a target and a text");
  auto text = arguments.remainder();
  if (!text) return reject(error, "type needs a text after the target");
  command.argument = std::move(target->value);
  command.text = std::move(text->value);
  return true;
}

bool parseSpeak(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  // The flag counts only in front of the text. With the flag alone nothing is left to say, and the
  // refusal below follows.
  if (!arguments.takeFlag("--final", "speak", command.isFinal)) return false;
  auto text = arguments.remainder();
  if (!text) return reject(error, "speak needs a text");
  command.text = std::move(text->value);
  return true;
}

bool parseRow(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  if (arguments.atEnd()) return reject(error, "row needs a number or a text");
  auto row = arguments.remainder();
  if (!row) return false;
  // A bare 3 sets both fields, the row {0, 3} and the argument "3", so the written form is still
  // there beside the place. A quoted one sets only the argument, and a bare text that is no place
  // leaves the row absent.
  if (!row->quoted) command.row = place(row->value);
  command.argument = std::move(row->value);
  return true;
}

bool parseItem(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto item = arguments.next();
  // Items are known by place alone, so a quoted number is refused like any text. An absent row is
  // then the single sign of failure, whatever its cause.
  if (item && !item->quoted && arguments.atEnd()) command.row = place(item->value);
  return command.row || reject(error, "item needs a place, N or S.R");
}

// A parser for a command that takes a row of a wheel or a segment by its place (kept in `row`) or
// by its title.
Parser byPlaceOrTitle(std::string name) {
  return [name = std::move(name)](ArgumentReader& arguments, ShellCommand& command, std::string& error) {
    if (arguments.atEnd()) return reject(error, name + " needs a number or a text");
    auto chosen = arguments.remainder();
    if (!chosen) return false;
    // Read with index(), not place(): a wheel or a segment has no sections, so "1.2" is a title
    // here and a plain number goes into section 0.
    if (const auto number = index(chosen->value); number && !chosen->quoted) {
      command.row = platform::ui::IndexPath{0, *number};
    }
    command.argument = std::move(chosen->value);
    return true;
  };
}

// A row by its place, or by its text when quoted or not a place.
bool rowArgument(const Argument& row, ShellCommand& command) {
  if (!row.quoted) command.row = place(row.value);
  // Exactly one of `row` and `text` is set here, unlike in parseRow(). The answer is false for an
  // empty text, which only "" in quotes can give, since a bare word has at least one character.
  if (!command.row) command.text = row.value;
  return !row.value.empty();
}

// A direction, or a row: by its place, or by its text in quotes (a bare word is a direction).
bool parseSwipe(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  static const std::string kUsage = "swipe needs down, left, right or a row (N, S.R or its text in quotes)";
  auto word = arguments.next();
  if (!word || !arguments.atEnd()) return reject(error, kUsage);
  // Quotes decide between the two meanings: left is a direction, "left" a row showing that word.
  if (!word->quoted && (word->value == "down" || word->value == "left" || word->value == "right")) {
    command.argument = std::move(word->value);
    return true;
  }
  // Refuses other bare words, so that a mistyped direction such as "up" is not searched for as a
  // row's text.
  if (!word->quoted && !place(word->value)) return reject(error, kUsage);
  return rowArgument(*word, command) || reject(error, kUsage);
}

// A row by its place, else a target (which may be a text a row shows).
bool parseLongPress(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  if (arguments.atEnd()) return reject(error, "longpress needs a target or a row");
  auto target = arguments.remainder();
  if (!target) return false;
  // Both readings are kept: a bare 1.2 sets the row {1, 2} and also the argument "1.2", which is a
  // target's text as well.
  if (!target->quoted) command.row = place(target->value);
  command.argument = std::move(target->value);
  return true;
}

bool parseMove(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto row = arguments.next();
  auto to = arguments.next();
  if (to && !to->quoted) command.destination = place(to->value);
  // rowArgument() stands last because it writes to the command and dereferences `row`; the tests
  // before it make sure that the row is there. "move 2 1.0" gives the row {0, 2} and the
  // destination {1, 0}.
  if (!row || !command.destination || !arguments.atEnd() || !rowArgument(*row, command)) {
    return reject(error, "move needs a row (N, S.R or its text) and the place S.R it goes to");
  }
  return true;
}

// One coordinate: a decimal number ("12", "-3.5") within reach of a screen.
std::optional<double> coordinate(std::string_view text) {
  double value = 0;
  const auto [end, problem] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // Negative values are allowed, down to the same distance as positive ones. The finite check
  // refuses "nan", which would slip through the comparison, since every comparison with it is
  // false.
  if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate) return std::nullopt;
  return value;
}

// "X,Y"; absent for anything else.
std::optional<platform::ui::Point> point(std::string_view text) {
  // Split at the first comma: "3,4" gives x 3 and y 4, and "3,4,5" fails because "4,5" is no
  // number. Blanks part arguments, so "3, 4" arrives as two words, and "3," is refused for its
  // empty y.
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = coordinate(text.substr(0, comma));
  const auto y = coordinate(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return platform::ui::Point{*x, *y};
}

bool parseDrag(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto target = arguments.next();
  if (!target) return reject(error, "drag needs a target and at least two points X,Y");
  while (!arguments.atEnd()) {
    auto word = arguments.next();
    // Words remain at this point, so an absent one is a quote left open, which the reader has
    // reported.
    if (!word) return false;
    // A quoted point is refused even if its text would read as one.
    const auto at = word->quoted ? std::nullopt : point(word->value);
    if (!at) return reject(error, "drag: \"" + word->value + "\" is not a point X,Y");
    // Checked before the point is added: the hundredth is taken and the next one refused.
    if (command.points.size() == kMaxDragPoints) {
      return reject(error, "drag takes at most " + std::to_string(kMaxDragPoints) + " points");
    }
    command.points.push_back(*at);
  }
  // One point would be a touch without a path, so a start and at least one further point are
  // required.
  if (command.points.size() < 2) return reject(error, "drag needs a target and at least two points X,Y");
  command.argument = std::move(target->value);
  return true;
}

// RFC 3986: a letter, then letters, digits, "+", "-" and ".".
bool isURLScheme(std::string_view text) {
  // The ranges are written out so that the answer does not depend on the C locale, as std::isalpha
  // would.
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (text.empty() || !letter(text.front())) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) {
    return letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  });
}

bool parseInstallApp(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  const auto scheme = arguments.next();
  if (!scheme || !arguments.atEnd() || !isURLScheme(scheme->value)) {
    return reject(error, "install-app needs one URL scheme, such as kelomailto");
  }
  // Kept as written; no change of case is made here.
  command.argument = scheme->value;
  return true;
}

bool parseOpenURL(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  if (arguments.atEnd()) return reject(error, "open-url needs a URL");
  auto text = arguments.remainder();
  if (!text) return false;
  // The text is not moved into the URL, because the refusal below still quotes it. Whether it is
  // absolute is left to make(), whose absent result is the failure.
  command.url = platform::URL::make(text->value);
  return command.url || reject(error, "open-url: \"" + text->value + "\" is not an absolute URL");
}

bool parseQuickAction(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  if (!arguments.takeFlag("--launch", "quick-action", command.launches)) return false;
  const auto type = arguments.next();
  // The type has to be one word or a quoted text, and "" is refused by name, as it would otherwise
  // count as an argument that is present.
  if (!type || type->value.empty() || !arguments.atEnd()) {
    return reject(error, "quick-action needs one quick action's type, such as ViewDevicesAction");
  }
  command.argument = type->value;
  return true;
}

// Where the object or array `text` starts with ends: just past its closing bracket, found without
// building it; none when it does not close. Whatever comes after it is no part of the payload.
std::optional<std::size_t> endOfOutermostValue(std::string_view text) {
  // A payload that is a bare number or text has no closing bracket to look for, so there is no
  // answer for it, and readPayload() leaves the verdict to the parser.
  if (text.empty() || (text.front() != '{' && text.front() != '[')) return std::nullopt;
  // It cannot wrap below zero: the first character is an opening bracket, which makes it 1, and
  // the loop returns as soon as it is back at 0. The kind of bracket is not compared, so "{]" ends
  // at 2; the caller has the piece checked as JSON before it relies on the end.
  std::size_t depth = 0;
  bool quoted = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char character = text[at];
    // Brackets inside a JSON string do not count, and an escaped quote does not end it. For
    // {"a":"}"} x the brace in quotes is passed over and the answer is 9, just behind the last
    // brace.
    if (quoted) {
      if (character == '\\') {
        ++at;
      } else if (character == '"') {
        quoted = false;
      }
    } else if (character == '"') {
      quoted = true;
    } else if (character == '{' || character == '[') {
      ++depth;
    } else if ((character == '}' || character == ']') && --depth == 0) {
      return at + 1;
    }
  }
  return std::nullopt;
}

// The JSON object that ends the line of the command `name`; past `maximumBytes`, when given, it is
// refused unread.
bool readPayload(ArgumentReader& arguments, ShellCommand& command, std::string& error,
                 const std::string& name, std::optional<std::size_t> maximumBytes = std::nullopt) {
  // JSON has quotes of its own: the payload is taken as written.
  const auto text = arguments.rest();
  if (text.empty()) return reject(error, name + " needs a JSON payload");
  // Measured on the text as written, blanks inside it included, before any parsing. A payload of
  // exactly the maximum passes.
  if (maximumBytes && text.size() > *maximumBytes) {
    return reject(error, name + ": the payload is " + std::to_string(text.size()) + " bytes, past the " +
                             std::to_string(*maximumBytes) + " a push carries");
  }
  // Looked at before the parse so that {"a":1} now is answered with the word that is too much,
  // "now". The front part must be valid JSON by itself; otherwise the fault lies there and the
  // messages below describe it.
  if (const auto end = endOfOutermostValue(text);
      end && !trimmed(text.substr(*end)).empty() && nlohmann::json::accept(text.substr(0, *end))) {
    return reject(error,
                  name + ": \"" + std::string(trimmed(text.substr(*end))) + "\" follows the JSON payload");
  }
  // A discarded value stands for two failures, malformed text and too many levels, which is why
  // the text is checked a second time before a message is chosen.
  auto payload = platform::BoundedJSON::parse(text);
  // Telling the two apart walks the text without building it, so a deep one costs no stack.
  if (payload.is_discarded() && nlohmann::json::accept(text)) {
    return reject(error, name + ": the payload nests deeper than " +
                             std::to_string(platform::BoundedJSON::kMaxDepth) + " levels");
  }
  if (payload.is_discarded()) return reject(error, name + ": the payload is not valid JSON");
  // An array such as [1] is valid JSON and gets this far; the commands that use a payload work
  // with named members.
  if (!payload.is_object()) return reject(error, name + ": the payload must be a JSON object");
  // Shared and constant, so that copies of the command refer to one parsed payload and none can
  // change it for the others.
  command.payload = std::make_shared<const nlohmann::json>(std::move(payload));
  return true;
}

// The flag has to come off before readPayload(), which takes everything left as the payload. The
// byte maximum is passed here and for a tapped notification; the policies of the accounts server
// are read without one.
bool parsePush(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  if (!arguments.takeFlag("--extension", "push", command.toExtension)) return false;
  return readPayload(arguments, command, error, "push", ShellCommand::kMaxPushPayloadBytes);
}

bool parseTapNotification(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  if (!arguments.takeFlag("--cold", "tap-notification", command.launches)) return false;
  return readPayload(arguments, command, error, "tap-notification", ShellCommand::kMaxPushPayloadBytes);
}

bool parseScan(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  if (!arguments.takeFlag("--image", "scan", command.fromImageFile)) return false;
  if (arguments.atEnd()) {
    // The flag has already been read, so the message can name what is absent: the file after
    // --image, or the text to show.
    return reject(error, command.fromImageFile ? "scan --image needs a picture file" : "scan needs a text");
  }
  auto argument = arguments.remainder();
  if (!argument) return false;
  command.argument = std::move(argument->value);
  return true;
}

bool parseOwnerCheck(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  static const std::map<std::string, platform::device::OwnerCheckAnswer> answers = {
      {"allow", platform::device::OwnerCheckAnswer::allow},
      {"deny", platform::device::OwnerCheckAnswer::deny},
      {"cancel", platform::device::OwnerCheckAnswer::cancel},
  };
  auto answer = arguments.next();
  const auto found = answer ? answers.find(answer->value) : answers.end();
  const bool lockout = answer && (answer->value == "lockout" || answer->value == "unlock");
  // Two groups of words are accepted: the three answers, and "lockout" and "unlock", which are
  // states of the phone rather than answers. A missing word gives neither and ends here.
  if ((found == answers.end() && !lockout) || !arguments.atEnd()) {
    return reject(error, "owner-check needs allow, deny, cancel, lockout or unlock");
  }
  // The states go into `argument` and the answers into `answer`, so the two can be told apart
  // later. `found` may be dereferenced in the other branch, because without a lockout word the
  // check above let through only a word from the table.
  if (lockout) {
    command.argument = std::move(answer->value);
  } else {
    command.answer = found->second;
  }
  return true;
}

// The push token as the phone's push service hands it out: 32 bytes, written as 64 hexadecimal
// digits.
bool parsePushToken(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  static const std::string kUsage =
      "push-token takes a token of 64 hexadecimal digits, or nothing for a new one";
  // Success with an empty argument: that is the request for a new token.
  if (arguments.atEnd()) return true;
  auto token = arguments.next();
  // The cast is required: the character functions of <cctype> are undefined for negative values,
  // which a plain char can hold for bytes outside ASCII.
  const auto isHexDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  if (!token || token->value.size() != ShellCommand::kPushTokenDigits ||
      !std::ranges::all_of(token->value, isHexDigit) || !arguments.atEnd()) {
    return reject(error, kUsage);
  }
  // Lower case makes one form of each token, so that the same digits typed in capitals compare
  // equal later.
  std::ranges::transform(token->value, token->value.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  command.argument = std::move(token->value);
  return true;
}

bool parseAttemptCode(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto tokenId = arguments.next();
  auto code = arguments.next();
  if (!tokenId || !code || !arguments.atEnd())
    return reject(error, "attempt-code needs a token id and a code");
  command.argument = std::move(tokenId->value);
  // The code stays a text, so leading zeros survive: "012345" keeps its six digits.
  command.text = std::move(code->value);
  return true;
}

bool parseAttempt(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  static const std::vector<std::string> roads = {"push", "qr", "totp", "link"};
  auto kuid = arguments.next();
  auto road = arguments.next();
  // The way in has to be one of the four words in exactly this spelling; a missing KUID gets the
  // same message.
  if (!kuid || !road || std::find(roads.begin(), roads.end(), road->value) == roads.end()) {
    return reject(error, "attempt needs a KUID and push, qr, totp or link");
  }
  command.argument = std::move(kuid->value);
  command.text = std::move(road->value);
  // The options may come in either order, and each may come once. They are recognised by
  // skipFlag(), so a quoted one falls to the last branch and is refused.
  while (!arguments.atEnd()) {
    if (arguments.skipFlag("--no-push")) {
      // `pushed` doubles as the memory of the flag: it is cleared at the first --no-push, so
      // finding it cleared means a second one.
      if (!command.pushed) return reject(error, "attempt takes --no-push once");
      command.pushed = false;
    } else if (arguments.skipFlag("--token")) {
      auto token = arguments.next();
      if (!token || token->value.empty()) return reject(error, "attempt: --token needs an id");
      // Asked before the assignment, so that a second id is refused and does not silently replace
      // the first.
      if (command.tokenId) return reject(error, "attempt takes --token once");
      command.tokenId = std::move(token->value);
    } else {
      return reject(error, "attempt takes only --token ID and --no-push");
    }
  }
  return true;
}

bool parsePhoneElsewhere(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto kuid = arguments.next();
  // A word that starts like a flag is no account: in "phone-elsewhere --passwordless" the flag
  // would otherwise be taken for the KUID.
  if (!kuid || kuid->value.starts_with("--")) return reject(error, "phone-elsewhere needs a KUID");
  command.argument = std::move(kuid->value);
  if (!arguments.takeFlag("--passwordless", "phone-elsewhere", command.passwordless)) return false;
  return arguments.atEnd() || reject(error, "phone-elsewhere takes only --passwordless");
}

constexpr const char* kAccountsServerUsage =
    "accounts-server needs unfinished-setup KUID, sign-out KUID, password-policy KUID JSON, mfa-policy KUID "
    "JSON, add-session KUID [NAME], add-device KUID NAME, add-recovery-number KUID NUMBER, next-sign-in KUID "
    "or sample-accounts COUNT, hold PATH-PART or release";
// The most sample accounts one command adds.
constexpr int kMaxSampleAccounts = 50;

// What the step sends the accounts server besides the account: its name in the body, and the
// step's argument after the account (the rest of the line); none for a step without one.
struct AccountsServerStep {
  const char* name;
  // Null for a step that sends the account alone. Such a step has no place for further text, and
  // parseAccountsServer() refuses any.
  const char* member;
  // May be true only where `member` is set, since the final check of parseAccountsServer() then
  // looks that member up in the body.
  bool needsArgument;
};
// A row with a member but no need for it, add-session, takes a name or goes without. A step whose
// name ends in "-policy" has its argument read as a JSON object, the others as a text.
constexpr AccountsServerStep kAccountsServerSteps[] = {
    {"unfinished-setup", nullptr, false},
    {"sign-out", nullptr, false},
    {"password-policy", "password_policy", true},
    {"mfa-policy", "mfa_policy", true},
    {"add-session", "name", false},
    {"add-device", "name", true},
    {"add-recovery-number", "number", true},
    {"next-sign-in", nullptr, false},
};

bool parseSampleAccounts(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto count = arguments.next();
  const auto value = count ? index(count->value) : std::nullopt;
  // `value` is absent for a missing word, a sign or a text, so it is tested before it is
  // dereferenced.
  if (!value || *value < 1 || *value > kMaxSampleAccounts || !arguments.atEnd()) {
    return reject(error, "accounts-server sample-accounts needs a COUNT from 1 to " +
                             std::to_string(kMaxSampleAccounts));
  }
  // No account is named here, so the body holds the count alone: "accounts-server sample-accounts
  // 3" gives {"count": 3}, and the argument stays empty.
  command.payload = std::make_shared<const nlohmann::json>(nlohmann::json{{"count", *value}});
  return true;
}

// The step's body: the account, and a JSON object (the policies) or a text after it.
bool parseAccountsServer(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto step = arguments.next();
  // "release", "hold" and "sample-accounts" are handled before the table is searched, because none
  // of them is followed by a KUID. In each form `text` holds the step; `argument` is the account
  // or, for "hold", the part of a path.
  if (step && step->value == "release") {
    command.text = std::move(step->value);
    return arguments.atEnd() || reject(error, "accounts-server release takes nothing more");
  }
  if (step && step->value == "hold") {
    auto part = arguments.next();
    if (!part || part->value.empty() || !arguments.atEnd()) {
      return reject(error, "accounts-server hold needs a part of a path");
    }
    command.text = std::move(step->value);
    command.argument = std::move(part->value);
    return true;
  }
  if (!step) return reject(error, kAccountsServerUsage);
  command.text = std::move(step->value);
  if (command.text == "sample-accounts") return parseSampleAccounts(arguments, command, error);
  const auto* known = std::find_if(std::begin(kAccountsServerSteps), std::end(kAccountsServerSteps),
                                   [&](const auto& each) { return command.text == each.name; });
  auto kuid = arguments.next();
  // The table is searched first but judged only here, so an unknown step and a missing account
  // give the same usage.
  if (known == std::end(kAccountsServerSteps) || !kuid) return reject(error, kAccountsServerUsage);
  command.argument = std::move(kuid->value);
  nlohmann::json body = {{"kuid", command.argument}};
  const bool policy = command.text.ends_with("-policy");
  if (policy) {
    // readPayload() leaves the policy in command.payload. It is copied from there into the body
    // under its member, and the finished body takes its place at the end: "accounts-server
    // mfa-policy 7 {"a":1}" ends with {"kuid": "7", "mfa_policy": {"a": 1}}.
    if (!readPayload(arguments, command, error, "accounts-server " + command.text)) return false;
    body[known->member] = *command.payload;
  } else if (!arguments.atEnd() && known->member) {
    auto value = arguments.remainder();
    if (!value) return false;
    body[known->member] = std::move(value->value);
  }
  // Text left over means a step that takes none, such as "sign-out 7 now", since both branches
  // above read to the end. The second half catches a step whose argument is absent, such as
  // "add-device 7".
  if (!arguments.atEnd() || (known->needsArgument && !body.contains(known->member))) {
    return reject(error, kAccountsServerUsage);
  }
  command.payload = std::make_shared<const nlohmann::json>(std::move(body));
  return true;
}

bool parsePhoneSearch(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  // After the flag the whole rest is the title, so a title of several words needs no quotes unless
  // it begins with the flag's own word.
  if (!arguments.takeFlag("--launch", "phone-search", command.launches)) return false;
  if (arguments.atEnd()) return reject(error, "phone-search needs the title of an entry");
  auto title = arguments.remainder();
  if (!title) return false;
  command.argument = std::move(title->value);
  return true;
}

bool parseSearchServer(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto step = arguments.next();
  // An optional first word chooses the kind of request. At most one of the four fields becomes
  // true, and all stay as they were when the line starts directly with the step, which then
  // concerns a plain search.
  if (step && (step->value == "callout" || step->value == "widget-data" || step->value == "contacts" ||
               step->value == "files")) {
    command.callouts = step->value == "callout";
    command.widgetData = step->value == "widget-data";
    command.contacts = step->value == "contacts";
    command.files = step->value == "files";
    step = arguments.next();
  }
  if (step && step->value == "fail") {
    auto status = arguments.next();
    const auto code = status ? index(status->value) : std::nullopt;
    // Only three-digit codes of the HTTP range, 100 to 599, are taken.
    if (!code || *code < 100 || *code > 599 || !arguments.atEnd()) {
      return reject(error, "search-server fail needs an HTTP status");
    }
    command.status = *code;
  } else if (!step || (step->value != "hold" && step->value != "release") || !arguments.atEnd()) {
    return reject(error, "search-server needs fail STATUS, hold or release");
  }
  // The argument is the step, not the kind of request: "search-server files fail 404" ends with
  // `files` true, status 404 and the argument "fail".
  command.argument = std::move(step->value);
  return true;
}

bool parseAnalyticsServer(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto step = arguments.next();
  if (step && step->value == "feedback") {
    step = arguments.next();
    if (!step || (step->value != "hold" && step->value != "release") || !arguments.atEnd())
      return reject(error, "analytics-server feedback needs hold or release");
    // For feedback the argument is "hold" or "release" itself; the word "feedback" is not kept.
    // The other forms store "attachment" or "update-screen", so the four values do not collide.
    command.argument = std::move(step->value);
    return true;
  }
  if (step && step->value == "attachment") {
    step = arguments.next();
    if (!step || step->value != "fail" || !arguments.atEnd())
      return reject(error, "analytics-server attachment needs fail");
    command.argument = "attachment";
    return true;
  }
  if (!step || step->value != "update-screen") {
    return reject(error, "analytics-server needs update-screen, feedback hold|release or attachment fail");
  }
  command.argument = std::move(step->value);
  // `status` carries the kind of prompt here, not an HTTP status: 1 without an option, and
  // "update-screen 3" makes it 3.
  command.status = 1;
  if (auto option = arguments.next()) {
    const auto kind = index(option->value);
    if (!kind || *kind < 1 || *kind > 3 || !arguments.atEnd()) {
      return reject(error, "analytics-server update-screen takes a prompt kind 1, 2 or 3");
    }
    command.status = *kind;
  }
  return true;
}

bool parseClock(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto amount = arguments.next();
  // Looked for first, because "next SECONDS" is two words like a date with its time and would
  // otherwise be read as one.
  if (amount && amount->value == "next") {
    auto step = arguments.next();
    static const std::string kUsage = "clock next needs SECONDS, a positive number";
    if (step && arguments.atEnd()) command.alignment = seconds(step->value);
    // An absent alignment covers a missing word, leftover text and a bad number. Only with a word
    // at hand can whyNotSeconds() tell a number past the limit from the rest.
    return command.alignment || reject(error, step ? whyNotSeconds(step->value, "clock next", kUsage) : kUsage);
  }
  if (amount && amount->value.starts_with('+') && arguments.atEnd()) {
    // The sign marks a step forward and has to go before the number is read, because from_chars
    // takes no leading plus. "+90" gives 90000 milliseconds.
    const auto step = std::string_view(amount->value).substr(1);
    command.duration = seconds(step);
    if (!command.duration) {
      return reject(error, whyNotSeconds(step, "clock",
                                         "clock needs +SECONDS or next SECONDS, a positive number, or "
                                         "D-M-YYYY HH:MM"));
    }
  } else if (auto time = arguments.next(); amount && time && arguments.atEnd()) {
    // The day and the time came as two words; they are joined with the single space the pattern
    // expects, however many blanks were typed between them.
    command.wallTime = wallTime(amount->value + " " + time->value);
  }
  // Whichever form was read has set its field. If neither is set, no form fitted or the date was
  // unreadable.
  return command.duration || command.wallTime ||
         reject(error, "clock needs +SECONDS or next SECONDS, a positive number, or D-M-YYYY HH:MM");
}

bool parseTimeZone(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  auto zone = arguments.next();
  // The name is checked while the line is read, so a command that parsed names a zone the platform
  // knows.
  if (!zone || !arguments.atEnd() || !platform::Locale::isKnownTimeZone(zone->value)) {
    return reject(error, "time-zone needs the name of a time zone, such as Asia/Kolkata or UTC");
  }
  command.argument = std::move(zone->value);
  return true;
}

bool parseWait(ArgumentReader& arguments, ShellCommand& command, std::string& error) {
  // Without a number the duration stays absent, which is how waiting for rest differs from waiting
  // for a time.
  if (arguments.atEnd()) return true;
  auto amount = arguments.next();
  static const std::string kUsage = "wait takes a positive number of seconds";
  if (!amount || !arguments.atEnd()) return reject(error, kUsage);
  command.duration = seconds(amount->value);
  return command.duration || reject(error, whyNotSeconds(amount->value, "wait", kUsage));
}

// One entry of the command table: how the command is read and how the help describes it. A new
// command needs its kind, its parser and both texts, and its name again in the messages of the
// parser.
struct Grammar {
  ShellCommand::Kind kind;
  // Gets the reader placed behind the command's name and a command with its kind already set. It
  // must answer false for a refused line, as parse() looks at nothing else.
  Parser parse;
  // For the help: the command as written, and what it does.
  std::string_view synopsis;
  std::string_view meaning;
};

const std::map<std::string, Grammar, std::less<>>& grammar() {
  using Kind = ShellCommand::Kind;
  // Built at the first call and kept. The transparent comparison lets parse() look up a view
  // without making a string, and the map's order lists the help by name, not in the order written
  // here.
  static const std::map<std::string, Grammar, std::less<>> commands = {
      {"tap",
       {Kind::tap, parseTap, "tap TARGET [in ROW]",
        "taps a button, field, row or link; with ROW, the one in the table row showing that text, or in the "
        "header or footer of the section whose header shows it"}},
      {"tab",
       {Kind::tab, withText("tab", "a tab's title"), "tab TITLE",
        "taps the tab of that title in the tab bar, also where a bar button of that title shows"}},
      {"tap-outside",
       {Kind::tapOutside, bare("tap-outside"), "tap-outside",
        "taps beside the expanded notification, which closes it, or else beside the card or panel of the "
        "screen presented on top, as a sheet that closes so is closed"}},
      {"longpress",
       {Kind::longPress, parseLongPress, "longpress TARGET|ROW",
        "presses and holds the target, or a table row: by its place (N or S.R) or a text it shows"}},
      {"type",
       {Kind::type, parseType, "type TARGET TEXT",
        "taps the field TARGET and types TEXT where the caret then is"}},
      {"row", {Kind::row, parseRow, "row N|S.R|TEXT", "taps a table row by its place or its text"}},
      {"item", {Kind::item, parseItem, "item N|S.R", "taps an item of the collection showing by its place"}},
      {"pick",
       {Kind::pick, byPlaceOrTitle("pick"), "pick N|TEXT",
        "turns the picker showing to a row by its place or its title"}},
      {"segment",
       {Kind::segment, byPlaceOrTitle("segment"), "segment N|TEXT",
        "taps a segment of the segmented control showing by its place or its title"}},
      {"date",
       {Kind::date, withText("date", "a day, D-M-YYYY"), "date D-M-YYYY",
        "turns the date wheel showing to that day"}},
      {"alert", {Kind::alert, withText("alert", "an action"), "alert ACTION", "taps an action of the alert"}},
      {"back", {Kind::back, bare("back"), "back", "goes back a screen"}},
      {"swipe",
       {Kind::swipe, parseSwipe, "swipe down|left|right|ROW",
        "drags the presented screen on top down, as a sheet is closed; or the pager showing left to its next "
        "page or right to the one before; or a table row (N, S.R or its text) fully to the left, to delete "
        "it"}},
      {"move",
       {Kind::move, parseMove, "move ROW S.R",
        "drags a row of the table in edit mode by its reorder control, or an item of the grid showing, to "
        "the "
        "place S.R"}},
      {"drag",
       {Kind::drag, parseDrag, "drag TARGET X,Y X,Y...",
        "puts a finger down on TARGET at the first point (in its own coordinates), moves it through the "
        "others "
        "and lifts it"}},
      {"open-url",
       {Kind::openURL, parseOpenURL, "open-url URL",
        "opens URL in the app, which comes to the front to take it"}},
      {"quick-action",
       {Kind::quickAction, parseQuickAction, "quick-action [--launch] TYPE",
        "presses the quick action of TYPE on the app's icon: the app comes to the front and takes it; with "
        "--launch the app ends and the action starts it again"}},
      {"install-app",
       {Kind::installApp, parseInstallApp, "install-app SCHEME",
        "installs an app on the phone that opens the URLs of SCHEME"}},
      {"push",
       {Kind::push, parsePush, "push [--extension] JSON",
        "delivers a push to the app, or shows it expanded by the extension"}},
      {"tap-notification",
       {Kind::tapNotification, parseTapNotification, "tap-notification [--cold] JSON",
        "taps the notification of a push while the app is in the background, which opens the app with it; "
        "with --cold the app is not running, and the phone launches it from the notification"}},
      {"scan",
       {Kind::scan, parseScan, "scan TEXT | scan --image FILE",
        "shows a QR code to the camera the app runs"}},
      {"owner-check",
       {Kind::ownerCheck, parseOwnerCheck, "owner-check allow|deny|cancel|lockout|unlock",
        "answers the device-owner check in front: the expanded notification's, else the app's while the "
        "app is in front; lockout fails that check, if any, as the attempt too many, "
        "and each later one is refused as locked out until unlock"}},
      {"attempt",
       {Kind::attempt, parseAttempt, "attempt KUID push|qr|totp|link [--token ID] [--no-push]",
        "starts a sign-in elsewhere at the accounts server, as its sign-in page does"}},
      {"attempt-code",
       {Kind::attemptCode, parseAttemptCode, "attempt-code ID CODE",
        "types CODE on the sign-in page of the TOTP attempt ID, as the person signing in there does; the "
        "console says whether the page took it"}},
      {"phone-elsewhere",
       {Kind::phoneElsewhere, parsePhoneElsewhere, "phone-elsewhere KUID [--passwordless]",
        "registers a phone elsewhere for the account at the accounts server, its primary device while it has "
        "none"}},
      {"accounts-server",
       {Kind::accountsServer, parseAccountsServer,
        "accounts-server unfinished-setup KUID | accounts-server sign-out KUID | accounts-server "
        "password-policy|mfa-policy KUID JSON | accounts-server add-session KUID [NAME] | accounts-server "
        "add-device KUID NAME | accounts-server add-recovery-number KUID NUMBER | accounts-server "
        "next-sign-in KUID | accounts-server sample-accounts COUNT | accounts-server hold PATH-PART | "
        "accounts-server release",
        "the accounts server reports the account's set-up on the phone as not completed, until the phone "
        "chooses its role or its MFA mode; or signs the account out, refusing every token it holds; or sets "
        "the account's password or MFA policy, the JSON object its launch sync sends; or adds to the "
        "account a web session on a machine of that name, a device elsewhere of that name or a verified "
        "recovery number; or signs the account in at its sign-in page's next opening, before the others' "
        "turns; or adds COUNT new accounts, signed in to by turn after the others; or holds its "
        "reply to the next request whose path contains PATH-PART, one of the app's: /oauth/v2/token (a "
        "token), /launchsync (an account's sync at launch), /pushstatus (an answer to a sign-in), /primary, "
        "/logout (this phone's sign-out), /self/device/ (any call about a device), /mfamobile (recovery "
        "numbers), /passphrase, /tpsecret (synced codes), /profile, /photo, /backupcodes, /websessions (a "
        "session ended), /mobileapp (the apps) or /geodetails (countries and time zones); release sends "
        "the earliest held reply, and when none is held says which holds caught no request and drops them"}},
      {"search-server",
       {Kind::searchServer, parseSearchServer,
        "search-server [callout|widget-data|contacts|files] fail STATUS|hold|release",
        "the shell's search server answers the next search (or callout, widget-data request, contacts "
        "page or file a preview downloads) "
        "STATUS, or holds its reply; release sends the earliest held reply"}},
      {"analytics-server",
       {Kind::analyticsServer, parseAnalyticsServer,
        "analytics-server update-screen [1|2|3] | analytics-server feedback hold|release | analytics-server "
        "attachment fail",
        "the shell's analytics server offers the update on the SDK's own update screen from the app's next "
        "start: 1 with update now, remind me later and skip, 2 without skip, 3 forced (update now only); "
        "or holds its reply to the next feedback report until release; or fails the next upload of a "
        "report's picture or log with status 500, keeping nothing"}},
      {"phone-search",
       {Kind::phoneSearch, parsePhoneSearch, "phone-search [--launch] TITLE",
        "taps the app's entry titled TITLE in the phone's search (a saved search, or an activity the app "
        "offered): the app comes to the front and opens it; with --launch the app ends first and starts "
        "from the entry"}},
      {"scroll-to-end",
       {Kind::scrollToEnd, bare("scroll-to-end"), "scroll-to-end",
        "scrolls the front-most list a finger reaches down to its end, page by page, while the app adds rows "
        "to it"}},
      {"scroll-to-top",
       {Kind::scrollToTop, bare("scroll-to-top"), "scroll-to-top",
        "scrolls the front-most list a finger reaches back up to its top, page by page"}},
      {"pull-to-refresh",
       {Kind::pullToRefresh, bare("pull-to-refresh"), "pull-to-refresh",
        "pulls down the front-most list a finger reaches that refreshes when pulled"}},
      {"clock",
       {Kind::clock, parseClock, "clock +SECONDS | clock next SECONDS | clock D-M-YYYY HH:MM",
        "moves the phone's clock on, or on to the next whole multiple of SECONDS since 1970, or sets its "
        "date and time in its time zone"}},
      {"time-zone",
       {Kind::timeZone, parseTimeZone, "time-zone ZONE",
        "sets the phone's time zone, by its name in the time zone database (Asia/Kolkata, UTC); the phone "
        "starts on UTC"}},
      {"background", {Kind::background, bare("background"), "background", "sends the app to the background"}},
      {"foreground", {Kind::foreground, bare("foreground"), "foreground", "brings the app back"}},
      {"memory-warning",
       {Kind::memoryWarning, bare("memory-warning"), "memory-warning",
        "tells the app the phone is low on memory"}},
      {"shake", {Kind::shake, bare("shake"), "shake", "shakes the phone: the key window feels the motion"}},
      {"network",
       {Kind::network, eitherWord("online", "offline", "network needs online or offline"),
        "network online|offline", "connects the phone to the internet or cuts it off"}},
      {"notifications",
       {Kind::notifications, eitherWord("allow", "deny", "notifications needs allow or deny"),
        "notifications allow|deny",
        "allows the app's notifications in the phone's settings, or denies them: the app is told so when it "
        "asks, and the phone shows none of them"}},
      {"push-token",
       {Kind::pushToken, parsePushToken, "push-token [HEX]",
        "the phone's push service gives the app a new push token, HEX (64 hexadecimal digits) or a new one "
        "of its own, as at a registration: the app takes it at once, and the push service reaches the phone "
        "by it alone"}},
      {"reinstall",
       {Kind::reinstall, bare("reinstall"), "reinstall",
        "deletes the app and installs it again on a fresh phone; the servers keep what they hold"}},
      {"screen", {Kind::screen, bare("screen"), "screen", "prints the screen"}},
      {"wait",
       {Kind::wait, parseWait, "wait [SECONDS]", "lets the app's work finish, or runs it for SECONDS"}},
      {"help", {Kind::help, bare("help"), "help", "lists the commands"}},
      {"quit", {Kind::quit, bare("quit"), "quit", "ends the shell (so does the end of input)"}},
      {"return",
       {Kind::pressReturn, bare("return"), "return",
        "presses the keyboard's return key in the field being edited"}},
      {"key",
       {Kind::key, eitherWord("return", "backspace", "key takes return or backspace"), "key return|backspace",
        "presses a key of the keyboard in the field being edited"}},
      {"speak",
       {Kind::speak, parseSpeak, "speak [--final] TEXT",
        "says TEXT to the running speech recognition, as a partial result or the final one"}},
      {"relaunch",
       {Kind::relaunch, bare("relaunch"), "relaunch", "ends the app and starts it again on the same phone"}},
      {"photo",
       {Kind::photo, withText("photo", "a picture file"), "photo FILE",
        "picks the picture in FILE in the picture picker showing"}},
      {"texted-code",
       {Kind::textedCode, withText("texted-code", "a field"), "texted-code FIELD",
        "prints the accounts server's last text message and types its code, digit by digit, from FIELD on"}},
  };
  return commands;
}

}  // namespace

std::string ShellCommand::help() {
  std::string text = "Commands (quote a target or text that has blanks; a \"#\" after a blank starts a comment):\n";
  for (const auto& [name, command] : grammar()) text += helpLine(command.synopsis, command.meaning);
  return text;
}

bool ShellCommand::holdsCommand(std::string_view line) {
  // A line whose first character is "#" has to be recognised here: withoutComment() cuts only
  // behind a blank, so parse() would take "#" for the name of a command.
  const auto text = trimmed(line);
  return !text.empty() && text.front() != '#';
}

std::optional<ShellCommand> ShellCommand::parse(std::string_view line, std::string& error) {
  // What an earlier line left behind would otherwise keep reject() from writing its own message.
  error.clear();
  // The comment goes first, so that the blanks in front of it are trimmed too and do not end up in
  // an argument.
  const auto text = trimmed(withoutComment(line));
  if (text.empty()) {
    error = "the line holds no command";
    return std::nullopt;
  }
  // Without a blank the position is npos: the name is then the whole text, and the reader below
  // starts empty.
  const auto nameEnd = text.find_first_of(kBlanks);
  const auto name = text.substr(0, nameEnd);
  const auto found = grammar().find(name);
  if (found == grammar().end()) {
    error = "unknown command \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  ShellCommand command;
  command.kind = found->second.kind;
  ArgumentReader arguments(nameEnd == std::string_view::npos ? std::string_view() : text.substr(nameEnd),
                           error);
  // A parser may have filled some fields before it failed; the half-read command is dropped here
  // and does not reach the caller.
  if (!found->second.parse(arguments, command, error)) return std::nullopt;
  return command;
}

}  // namespace deviceshell
