#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellCommand.h"
#include "platform/foundation/Console.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/support/ReadmeBlocks.h"

namespace shelltest {
namespace {

constexpr std::string_view kCommandPrompt = "> ";
constexpr std::string_view kShellPrompt = "$ ";
constexpr std::string_view kConsolePrefix = "console: ";
// The road every by-hand road of the README starts from, as the README says.
constexpr const char* kSignInRoad = "tap \"Sign in\"";

// A shell snippet of the README: the lines a person types after `> `, and what the README shows
// the shell printing between them (screens on standard output, `error:` lines on standard error).
struct ReadmeSnippet {
  std::string heading;
  std::vector<std::string> commands;
  std::string shownOutput;
  std::string shownErrors;
  std::string shownConsole;

  // The snippet by its first command, comment and blanks aside, as the prefixes below name it.
  std::string name() const {
    auto first = commands.empty() ? std::string() : commands.front();
    if (const auto comment = first.find(" #"); comment != std::string::npos) first.erase(comment);
    first.erase(first.find_last_not_of(' ') + 1);
    return first;
  }
};

std::ostream& operator<<(std::ostream& stream, const ReadmeSnippet& snippet) {
  return stream << snippet.heading << ": " << snippet.name();
}

std::vector<ReadmeSnippet> readmeSnippets() {
  std::vector<ReadmeSnippet> snippets;
  for (const auto& block : testsupport::readmeBlocks(KEYVANT_README)) {
    ReadmeSnippet snippet{block.heading, {}, {}, {}, {}};
    for (const auto& line : block.lines) {
      if (line.starts_with(kCommandPrompt)) {
        snippet.commands.push_back(line.substr(kCommandPrompt.size()));
      } else if (line.starts_with("error: ")) {
        snippet.shownErrors += line + "\n";
      } else if (line.starts_with(kConsolePrefix)) {
        snippet.shownConsole += line.substr(kConsolePrefix.size()) + "\n";
      } else if (!line.starts_with(kShellPrompt)) {
        snippet.shownOutput += line + "\n";
      }
    }
    if (!snippet.commands.empty()) snippets.push_back(std::move(snippet));
  }
  return snippets;
}

// What each snippet runs after, as the README states it: none from the first screen of `make run`,
// else the sign-in road.
const std::map<std::string, std::string>& statedPrefixes() {
  static const std::map<std::string, std::string> prefixes = {
      {"tap Help", ""},
      {kSignInRoad, ""},
      {"phone-elsewhere 1001", ""},
      {"open-url kkvmdm://open?showscreen=switchaccounts", kSignInRoad},
      {"open-url kkvmdm://open?showscreen=devices", kSignInRoad},
      {"attempt 1002 push --token t1", kSignInRoad},
      {"tap \"Approve a sign-in offline\"", kSignInRoad},
      {"tap Settings", kSignInRoad},
      {"tap \"Active sessions\"", kSignInRoad},
      {"clock +5", kSignInRoad},
      {"attempt 1001 push --token t6 --no-push", kSignInRoad},
      {"tap Authenticator", kSignInRoad},
      {"network offline", kSignInRoad},
      {"tab Settings", kSignInRoad},
      {"push-token", kSignInRoad},
  };
  return prefixes;
}

// The text with each sign-in attempt's id, 24 hexadecimal digits the server picks anew each run,
// as "ID".
std::string withoutAttemptIds(std::string text) {
  constexpr std::size_t kIdLength = 24;
  const auto isDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::size_t at = 0;
  while (at < text.size()) {
    if (!isDigit(text[at])) {
      ++at;
      continue;
    }
    auto end = at;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end - at == kIdLength) {
      text.replace(at, kIdLength, "ID");
      end = at + 2;
    }
    at = end;
  }
  return text;
}

// Gives the value-parametrised tests a name of letters and digits from the snippet's heading.
std::string testName(const testing::TestParamInfo<ReadmeSnippet>& info) {
  std::string name;
  bool upper = true;
  for (const char c : info.param.heading) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name + std::to_string(info.index);
}

// A shell snippet of the README typed at the shell as `make run` starts it: a fresh phone, the
// embedded servers, the app's own analytics and notification extension, the source tree as the
// working directory.
class ReadmeSnippetTest : public DemoScriptTest, public testing::WithParamInterface<ReadmeSnippet> {
 protected:
  ReadmeSnippetTest() { bindAnalyticsSDK(); }

  // What the device's console said during the last run.
  std::vector<std::string> console;

  Run typeAtTheShell(const std::vector<std::string>& lines) {
    std::string typed;
    for (const auto& line : lines) typed += line + "\n";
    std::istringstream input(typed);
    std::ostringstream output;
    std::ostringstream errors;
    const auto workingDirectory = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(KEYVANT_README).parent_path());
    deviceshell::ShellOptions options;
    options.extension = KEYVANT_NOTIFICATION_EXTENSION;
    deviceshell::DeviceShell shell(options, installedApp(), input, output, errors);
    platform::Console::setSink([this](std::string_view line) { console.emplace_back(line); });
    const int status = shell.run();
    platform::Console::setSink({});
    std::filesystem::current_path(workingDirectory);
    return {status, output.str(), errors.str()};
  }

  static std::vector<std::string> commandsOf(const std::string& name) {
    for (const auto& snippet : readmeSnippets()) {
      if (snippet.name() == name) return snippet.commands;
    }
    ADD_FAILURE() << "the README has no snippet " << name;
    return {};
  }
};

TEST_P(ReadmeSnippetTest, RunsAsWrittenAfterItsStatedPrefix) {
  const auto& snippet = GetParam();
  const auto prefix = statedPrefixes().find(snippet.name());
  ASSERT_NE(prefix, statedPrefixes().end()) << "the README states no prefix the test knows for " << snippet;
  auto lines = prefix->second.empty() ? std::vector<std::string>{} : commandsOf(prefix->second);
  const auto before = lines.size();
  lines.insert(lines.end(), snippet.commands.begin(), snippet.commands.end());

  const auto run = typeAtTheShell(lines);

  EXPECT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors;
  EXPECT_EQ(run.errors, snippet.shownErrors) << "after " << before << " lines of the prefix\n" << run.output;
  // A screen the app went to show and could not, over one already shown, is a step missed.
  for (const auto& line : console) EXPECT_FALSE(line.starts_with("Refusing to present")) << line;
  // A snippet that shows what the shell prints shows all of it.
  if (!snippet.shownOutput.empty()) {
    EXPECT_EQ(run.output, snippet.shownOutput);
  }
  // A snippet that shows the console shows all it says.
  if (!snippet.shownConsole.empty()) {
    std::string said;
    for (const auto& line : console) said += line + "\n";
    EXPECT_EQ(withoutAttemptIds(said), withoutAttemptIds(snippet.shownConsole));
  }
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeSnippetTest, testing::ValuesIn(readmeSnippets()), testName);

// A person finds each command the shell's help lists in the README too, in its words.
TEST(ReadmeCommands, NameEveryCommandTheHelpLists) {
  std::ifstream file(KEYVANT_README);
  const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(readme.empty());
  std::istringstream help(deviceshell::ShellCommand::help());
  std::string line;
  std::getline(help, line);  // the heading
  while (std::getline(help, line)) {
    const auto name = line.substr(2, line.find(' ', 2) - 2);
    EXPECT_NE(readme.find("`" + name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace shelltest
