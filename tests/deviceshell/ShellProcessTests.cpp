#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/ShellProcess.h"
#include "tests/support/TricklingClient.h"

using deviceshell::DeviceShell;
namespace fs = std::filesystem;

namespace {

// The app's own executable, as a person runs it.
class ShellProcess : public testsupport::ShellProcess {
 public:
  ShellProcess(const std::vector<std::string>& arguments, const fs::path& temporaryFolder,
               Plumbing plumbing = Plumbing::pipes)
      : testsupport::ShellProcess(KEYVANT_EXECUTABLE, arguments, temporaryFolder, plumbing) {}
};

class ShellProcessTest : public testsupport::PlatformFixture {
 protected:
  ShellProcessTest() { fs::create_directories(temporaryFolder); }

  const fs::path temporaryFolder = device.path() / "tmp";
};

// Asha Rao signed in, her home's tour tapped away.
constexpr const char* kSignedIn =
    "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n";
// A search whose reply the shell's search server holds.
constexpr const char* kSearchHeld =
    "search-server hold\ntap Search\nwait\ntype searchQueryBar report\nreturn\nwait\n";
// Far less than the step under way would take, with room for a loaded machine and the sanitizers.
constexpr auto kPromptly = std::chrono::seconds(5);

// Takes the shell along `road` and waits until it has printed the screen at its end.
void walk(ShellProcess& shell, const std::string& road) {
  ASSERT_TRUE(shell.type(road + "help\n"));
  ASSERT_TRUE(shell.printed("lists the commands")) << shell.errors;
}

class ShellSignalled : public ShellProcessTest, public testing::WithParamInterface<int> {};

TEST_P(ShellSignalled, EndsAsQuitDoesAndRemovesItsTemporaryDevice) {
  ShellProcess shell({}, temporaryFolder);
  // The first screen is out: the shell is waiting for a command, its device made.
  ASSERT_TRUE(shell.printed("\n")) << shell.errors;
  ASSERT_FALSE(fs::is_empty(temporaryFolder));

  shell.signal(GetParam());

  EXPECT_EQ(shell.finish(), DeviceShell::kInterruptedBase + GetParam()) << shell.errors;
  EXPECT_TRUE(fs::is_empty(temporaryFolder)) << fs::directory_iterator(temporaryFolder)->path();
}

// A signal is heard in the midst of a step, not once it ends: typing twenty thousand characters
// takes far longer than the shell may keep a person waiting.
TEST_P(ShellSignalled, EndsPromptlyInTheMidstOfALongTyping) {
  ShellProcess shell({}, temporaryFolder);
  ASSERT_NO_FATAL_FAILURE(walk(shell, std::string(kSignedIn) + "tap Settings\ntap \"Change password\"\n"));
  ASSERT_TRUE(shell.type("type fieldPassword " + std::string(20'000, 'x') + "\n"));
  // The whole line is read: the typing is under way.
  ASSERT_TRUE(shell.tookInput());

  shell.signal(GetParam());

  EXPECT_EQ(shell.exitWithin(kPromptly), DeviceShell::kInterruptedBase + GetParam()) << shell.errors;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

// A reply a server holds keeps neither `quit` nor a signal waiting.
TEST_P(ShellSignalled, EndsPromptlyWithASearchReplyHeld) {
  ShellProcess shell({}, temporaryFolder);
  ASSERT_NO_FATAL_FAILURE(walk(shell, std::string(kSignedIn) + kSearchHeld));

  shell.signal(GetParam());

  EXPECT_EQ(shell.exitWithin(kPromptly), DeviceShell::kInterruptedBase + GetParam()) << shell.errors;
}

TEST_F(ShellProcessTest, QuitEndsPromptlyWithASearchReplyHeld) {
  ShellProcess shell({}, temporaryFolder);
  ASSERT_NO_FATAL_FAILURE(walk(shell, std::string(kSignedIn) + kSearchHeld));

  ASSERT_TRUE(shell.type("quit\n"));

  EXPECT_EQ(shell.exitWithin(kPromptly), DeviceShell::kSucceeded) << shell.errors;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

// A client on each of the shell's servers sending a request a byte at a time, its body on one server
// and its head on the next, as it would for minutes.
std::vector<std::unique_ptr<testsupport::TricklingClient>> trickleToEachServer(const ShellProcess& shell) {
  constexpr std::array<const char*, 2> kOpenings = {
      "POST /x HTTP/1.1\r\nHost: accounts.kelo.test\r\nContent-Length: 1000000\r\n\r\n",
      "POST /x HTTP/1.1\r\nHost: accounts.kelo.test\r\nX-Slow: ",
  };
  std::vector<std::unique_ptr<testsupport::TricklingClient>> clients;
  for (const int port : shell.listeningPorts()) {
    clients.push_back(std::make_unique<testsupport::TricklingClient>(port, kOpenings[clients.size() % 2]));
  }
  return clients;
}

TEST_P(ShellSignalled, EndsPromptlyWhileClientsTrickleRequestsToItsServers) {
  ShellProcess shell({}, temporaryFolder);
  ASSERT_TRUE(shell.printed("\n")) << shell.errors;
  const auto clients = trickleToEachServer(shell);
  ASSERT_EQ(clients.size(), 3u);

  shell.signal(GetParam());

  EXPECT_EQ(shell.exitWithin(kPromptly), DeviceShell::kInterruptedBase + GetParam()) << shell.errors;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

TEST_F(ShellProcessTest, QuitEndsPromptlyWhileClientsTrickleRequestsToItsServers) {
  ShellProcess shell({}, temporaryFolder);
  ASSERT_TRUE(shell.printed("\n")) << shell.errors;
  const auto clients = trickleToEachServer(shell);
  ASSERT_EQ(clients.size(), 3u);

  ASSERT_TRUE(shell.type("quit\n"));

  EXPECT_EQ(shell.exitWithin(kPromptly), DeviceShell::kSucceeded) << shell.errors;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

INSTANTIATE_TEST_SUITE_P(Signals, ShellSignalled, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                           return info.param == SIGINT    ? "CtrlC"
                                  : info.param == SIGTERM ? "SIGTERM"
                                                          : "TerminalClosed";
                         });

// A Latin-1 terminal sends bytes that are not UTF-8: the server's refusal is said, and the shell
// goes on and ends as it should, its fresh phone removed.
TEST_F(ShellProcessTest, AnArgumentThatIsNotUTF8IsRefusedInWordsAndTheShellGoesOn) {
  ShellProcess shell({}, temporaryFolder, ShellProcess::Plumbing::terminalInput);
  ASSERT_TRUE(shell.type("attempt \xff\xfe push\nphone-elsewhere \xff\xfe\nquit\n"));

  EXPECT_EQ(shell.finish(), DeviceShell::kSucceeded) << shell.errors;
  EXPECT_NE(shell.errors.find("error: the accounts server did not start an attempt for "), std::string::npos)
      << shell.errors;
  EXPECT_NE(shell.errors.find("error: the accounts server did not register a phone elsewhere for "),
            std::string::npos)
      << shell.errors;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

// Commands piped in are a script: the first failing step, or a line that is no command, ends them
// with the status --script ends with, naming the line, and what follows is not run.
TEST_F(ShellProcessTest, CommandsPipedInEndAtTheirFirstFailingStepAsAScriptDoes) {
  const struct Case {
    const char* name;
    const char* failing;
    int status;
    const char* said;
  } cases[] = {
      {"a step that fails", "tap Nowhere", DeviceShell::kStepFailed,
       "standard input:2: tap Nowhere: nothing visible matches"},
      {"a line that is no command", "fly away", DeviceShell::kBadInput, "standard input:2: fly away: "},
  };
  for (const auto& each : cases) {
    ShellProcess shell({}, temporaryFolder);
    ASSERT_TRUE(shell.type(std::string("screen\n") + each.failing + "\nhelp\n"));
    shell.closeInput();

    EXPECT_EQ(shell.finish(), each.status) << each.name << ": " << shell.errors;
    EXPECT_NE(shell.errors.find(each.said), std::string::npos) << each.name << ": " << shell.errors;
    EXPECT_EQ(shell.output.find("lists the commands"), std::string::npos) << each.name << ": the step after it ran";
    EXPECT_TRUE(fs::is_empty(temporaryFolder)) << each.name;
  }
}

TEST_F(ShellProcessTest, AKeptPhonesUnreadableSettingsAreSetAsideAndSaidSoOnTheConsole) {
  const auto phone = device.path() / "phone";
  const auto store = phone / "App" / "Library" / "Preferences" / "Standard.sqlite";
  fs::create_directories(store.parent_path());
  std::ofstream(store) << std::string(1024, 'x');
  ShellProcess shell({"--device", phone.string()}, temporaryFolder);
  shell.closeInput();

  EXPECT_EQ(shell.finish(), DeviceShell::kSucceeded) << shell.errors;

  EXPECT_NE(shell.errors.find("console: UserDefaults: the store " + store.string() + " cannot be read"),
            std::string::npos)
      << shell.errors;
  EXPECT_TRUE(fs::exists(store.string() + ".unreadable"));
  EXPECT_FALSE(shell.output.empty());
  EXPECT_EQ(shell.output.find("console: "), std::string::npos) << "console lines stay off the screens";
}

// Drawing, reading QR pictures, phone numbers and the line editor load their libraries when first
// used: a start that needs none of them maps none of them.
TEST_F(ShellProcessTest, AStartMapsNoneOfTheLibrariesOnlySomeRoadsNeed) {
  ShellProcess shell({}, temporaryFolder);
  ASSERT_TRUE(shell.printed("\n")) << shell.errors;

  std::ifstream maps("/proc/" + std::to_string(shell.pid()) + "/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  ASSERT_NE(mapped.find("libc.so"), std::string::npos) << "the maps were read";
  for (const char* library :
       {"libcairo.so", "libzbar.so", "libphonenumber.so", "libprotobuf.so", "libedit.so"}) {
    EXPECT_EQ(mapped.find(library), std::string::npos) << library;
  }
  shell.closeInput();
  EXPECT_EQ(shell.finish(), DeviceShell::kSucceeded) << shell.errors;
}

TEST_F(ShellProcessTest, AtATerminalALineIsEditedAndAnEarlierOneCalledBack) {
  ShellProcess shell({}, temporaryFolder, ShellProcess::Plumbing::terminal);
  ASSERT_TRUE(shell.printed("> "));

  ASSERT_TRUE(shell.type("hepl\x7f\x7flp\r"));  // two backspaces mend the typing
  ASSERT_TRUE(shell.printed("lists the commands", 1)) << shell.output;
  ASSERT_TRUE(shell.type("\x1b[A\r"));  // the arrow up calls the line back
  ASSERT_TRUE(shell.printed("lists the commands", 2)) << shell.output;
  ASSERT_TRUE(shell.type("quit\r"));

  EXPECT_EQ(shell.finish(), DeviceShell::kSucceeded) << shell.output;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

// `make run | tee log`: the person types at the terminal while the screens go to a pipe.
TEST_F(ShellProcessTest, AtATerminalWithTheScreensPipedCommandsRunAndQuitEnds) {
  ShellProcess shell({}, temporaryFolder, ShellProcess::Plumbing::terminalInput);
  ASSERT_TRUE(shell.printed("Continue as guest")) << shell.errors;

  ASSERT_TRUE(shell.type("help\r"));
  ASSERT_TRUE(shell.printed("lists the commands")) << shell.output << shell.errors;
  ASSERT_TRUE(shell.type("quit\r"));

  EXPECT_EQ(shell.finish(), DeviceShell::kSucceeded) << shell.errors;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

TEST_F(ShellProcessTest, ASecondShellOnAPhoneInUseIsRefusedAndTheFirstGoesOn) {
  const auto phone = device.path() / "phone";
  ShellProcess first({"--device", phone.string()}, temporaryFolder);
  // The first screen is out: the phone is the first shell's.
  ASSERT_TRUE(first.printed("Continue as guest")) << first.errors;

  ShellProcess second({"--device", phone.string()}, temporaryFolder);
  second.closeInput();
  EXPECT_EQ(second.finish(), DeviceShell::kCannotStart);
  EXPECT_EQ(second.errors,
            "error: " + phone.string() + " is the device directory of another shell still running\n");
  EXPECT_EQ(second.output, "");

  ASSERT_TRUE(first.type("screen\nquit\n"));
  EXPECT_EQ(first.finish(), DeviceShell::kSucceeded) << first.errors;
}

TEST_F(ShellProcessTest, HelpListsTheOptionsAndCommandsAndStartsNothing) {
  ShellProcess shell({"--help"}, temporaryFolder);

  EXPECT_EQ(shell.finish(), DeviceShell::kSucceeded) << shell.errors;
  EXPECT_TRUE(shell.output.starts_with(std::string("usage: ") + KEYVANT_EXECUTABLE)) << shell.output;
  for (const auto* line : {"\n  --device DIR ", "\n  --ca FILE ", "\n  tap TARGET ", "\n  help "}) {
    EXPECT_NE(shell.output.find(line), std::string::npos) << line;
  }
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

}  // namespace
