/*
 * Turns the program's arguments into ShellOptions, driven by one table of options. Parsing looks
 * each name up in the table and hands the argument after it to that row's parser, which checks it
 * and fills in a member of the result. Usage and help are written from the same rows, so a new
 * option that takes a value needs only a member and a row. Rules that span several options are
 * checked after the last argument, which keeps the order of options free.
 */
#include "deviceshell/ShellOptions.h"

#include <charconv>
#include <functional>
#include <set>

#include "deviceshell/HelpLine.h"

namespace deviceshell {
namespace {

constexpr int kMaxPort = 65535;

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part, so a
// stray comma in a list reaches the entry's parser and is refused there. The parts are views into
// the caller's text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

std::optional<int> port(std::string_view digits) {
  int value = 0;
  const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character that is no digit, so "80x" yields 80 with `end` short
  // of the text's end; that is refused, as is a number too large for an int.
  if (digits.empty() || problem != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < 1 || value > kMaxPort) return std::nullopt;
  return value;
}

// "HOST=ADDR:PORT", the address of an IPv6 route in brackets.
std::optional<ShellOptions::HostRoute> route(std::string_view text) {
  const auto equals = text.find('=');
  // The last colon, since an IPv6 address has colons of its own: "h=[::1]:8443" splits into host
  // "h", address "[::1]" and port 8443, and the brackets come off below.
  const auto colon = text.rfind(':');
  // A colon before the equals sign, as in "h:1=a", would make the unsigned length below wrap
  // round.
  if (equals == std::string_view::npos || colon == std::string_view::npos || colon < equals)
    return std::nullopt;
  ShellOptions::HostRoute route{std::string(text.substr(0, equals)),
                                std::string(text.substr(equals + 1, colon - equals - 1)), 0};
  if (route.address.size() > 2 && route.address.front() == '[' && route.address.back() == ']') {
    route.address = route.address.substr(1, route.address.size() - 2);
  }
  const auto number = port(text.substr(colon + 1));
  if (route.host.empty() || route.address.empty() || !number) return std::nullopt;
  route.port = *number;
  return route;
}

bool parseServers(const std::string& value, ShellOptions& options, std::string& error) {
  // Leaves serverRoutes absent, which stands for the embedded servers.
  if (value == "embedded") return true;
  std::vector<ShellOptions::HostRoute> routes;
  for (const auto entry : split(value, ',')) {
    auto parsed = route(entry);
    if (!parsed) {
      error = "\"" + std::string(entry) + "\" is not HOST=ADDR:PORT";
      return false;
    }
    routes.push_back(std::move(*parsed));
  }
  // Set only when every entry is well formed, so a bad entry leaves the options as they were.
  options.serverRoutes = std::move(routes);
  return true;
}

using OptionParser = std::function<bool(const std::string& value, ShellOptions&, std::string& error)>;

// Makes a parser that stores its value in the given member, so one function serves several
// options. Whether anything exists at the path is not looked at here.
OptionParser path(std::optional<std::filesystem::path> ShellOptions::*member) {
  return [member](const std::string& value, ShellOptions& options, std::string& error) {
    if (value.empty()) {
      error = "the path is empty";
      return false;
    }
    options.*member = value;
    return true;
  };
}

// A library's path: a bare name is a file in the current folder, as for every other path here, not
// one the loader looks for on the system's library path.
OptionParser libraryPath(std::optional<std::filesystem::path> ShellOptions::*member) {
  return [member, asPath = path(member)](const std::string& value, ShellOptions& options, std::string& error) {
    if (!asPath(value, options, error)) return false;
    // "ext.so" becomes "./ext.so", while "lib/ext.so" stays as asPath stored it.
    if (value.find('/') == std::string::npos) options.*member = std::filesystem::path(".") / value;
    return true;
  };
}

struct Option {
  std::string_view name;
  // Empty for an option that takes no value.
  std::string_view value;
  std::string_view meaning;
  // Empty for an option without a value; ShellOptions::parse takes that to mean help, so another
  // such option would need a case of its own there.
  OptionParser parse;
};

// Built on first use and never changed, so the pointers findOption returns stay valid. The order
// of the rows is the order in usage and help.
const std::vector<Option>& allOptions() {
  static const std::vector<Option> options = {
      {"--device", "DIR", "keeps the phone in DIR, made when missing (default: a fresh one, removed at the end)",
       path(&ShellOptions::deviceDirectory)},
      {"--servers", "embedded|HOST=ADDR:PORT,...",
       "connects the Kelo hosts to the addresses given (default: servers started in the shell)", parseServers},
      {"--ca", "FILE", "trusts the certificate authority in FILE (the one localkelo writes) for --servers",
       path(&ShellOptions::certificateAuthority)},
      {"--script", "FILE", "runs the commands in FILE, stopping at the first that fails",
       path(&ShellOptions::script)},
      {"--extension", "PATH", "loads the notification extension at PATH for `push --extension`",
       libraryPath(&ShellOptions::extension)},
      {"--help", "", "prints the options and the commands", {}},
  };
  return options;
}

std::string synopsis(const Option& option) {
  return std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
}

const Option* findOption(std::string_view name) {
  for (const auto& option : allOptions()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

std::optional<ShellOptions> ShellOptions::parse(const std::vector<std::string>& arguments,
                                                std::string& error) {
  ShellOptions options;
  std::set<std::string> given;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const auto& name = arguments[at];
    const auto* option = findOption(name);
    if (option == nullptr) {
      error = "unknown option \"" + name + "\"";
      return std::nullopt;
    }
    // A repeat is an error, so that a later value never silently replaces an earlier one.
    if (!given.insert(name).second) {
      error = name + " is given twice";
      return std::nullopt;
    }
    // The arguments after --help are still checked: an unknown option there fails the parse.
    if (!option->parse) {
      options.helpWanted = true;
      continue;
    }
    if (at + 1 == arguments.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    // Steps onto the value, so the loop goes on after it: with "--device d --help", index 0
    // consumes index 1 and the next name is read at 2. The value is taken as it stands, even when
    // it looks like an option.
    if (!option->parse(arguments[++at], options, error)) {
      error = name + ": " + error;
      return std::nullopt;
    }
  }
  // Checked after the loop, so --ca may come before --servers. "--servers embedded" counts as no
  // routes and is refused together with --ca.
  if (options.certificateAuthority && !options.serverRoutes) {
    error = "--ca goes with --servers HOST=ADDR:PORT,...; the embedded servers bring their own";
    return std::nullopt;
  }
  return options;
}

// Shows each option in brackets, as in "[--ca FILE]" or "[--help]", all on one line without a line
// end; help adds its own.
std::string ShellOptions::usage(std::string_view program) {
  std::string text = "usage: " + std::string(program);
  for (const auto& option : allOptions()) {
    text += " [" + synopsis(option) + "]";
  }
  return text;
}

std::string ShellOptions::help(std::string_view program) {
  std::string text = usage(program) + "\n";
  for (const auto& option : allOptions()) {
    text += helpLine(synopsis(option), option.meaning);
  }
  return text;
}

}  // namespace deviceshell
