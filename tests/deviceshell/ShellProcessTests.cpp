#include <fcntl.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/SpawnArguments.h"

extern char** environ;

using deviceshell::DeviceShell;
namespace fs = std::filesystem;

namespace {

constexpr auto kLimit = std::chrono::seconds(60);

// The `keyvant` executable run as a person runs it: its standard input a pipe the test holds, its
// temporary files in a folder of the test's own.
class ShellProcess {
 public:
  // At a terminal, standard input, output and error are one pseudo-terminal, read as `output`.
  ShellProcess(const std::vector<std::string>& arguments, const fs::path& temporaryFolder, bool atTerminal = false) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (atTerminal) {
      output_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (output_ < 0 || ::grantpt(output_) != 0 || ::unlockpt(output_) != 0) throw std::runtime_error("pty");
      input_ = ::dup(output_);
      for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        posix_spawn_file_actions_addopen(&actions, descriptor, ::ptsname(output_), O_RDWR, 0);
      }
    } else {
      int input[2], output[2], errors[2];
      if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
      }
      posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
      posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
      closeAfterSpawn_ = {input[0], output[1], errors[1]};
      input_ = input[1];
      output_ = output[0];
      errors_ = errors[0];
    }
    std::vector<std::string> environment = {"TMPDIR=" + temporaryFolder.string()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (!std::string_view(*variable).starts_with("TMPDIR=")) environment.emplace_back(*variable);
    }
    std::vector<std::string> argv = {KEYVANT_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto argvPointers = keyvanttest::spawnArguments(argv);
    auto environmentPointers = keyvanttest::spawnArguments(environment);
    const int spawned =
        posix_spawn(&pid_, argv.front().c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    for (const int descriptor : closeAfterSpawn_) ::close(descriptor);
    if (spawned != 0) throw std::runtime_error("cannot start keyvant");
  }

  ~ShellProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (const int descriptor : {input_, output_, errors_}) {
      if (descriptor >= 0) ::close(descriptor);
    }
  }

  // Reads what it prints until `output` holds `text`; false when it ends or the time runs out first.
  bool printed(const std::string& text) { return printed(text, 1); }

  // Reads what it prints until `text` stands in it `times` times.
  bool printed(const std::string& text, std::size_t times) {
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (occurrences(text) < times) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
    }
    return true;
  }

  void type(const std::string& keys) { ASSERT_EQ(::write(input_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

  void closeInput() {
    ::close(input_);
    input_ = -1;
  }

  void signal(int number) { ::kill(pid_, number); }

  // Reads to the end and waits for the exit: the status, or -1 when it did not exit by itself.
  int finish() {
    while (readSome(static_cast<int>(std::chrono::milliseconds(kLimit).count()))) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string output;
  std::string errors;

 private:
  // False once both streams ended or nothing came within `milliseconds`.
  bool readSome(int milliseconds) {
    pollfd watched[] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    if (output_ < 0 && errors_ < 0) return false;
    if (::poll(watched, 2, milliseconds) <= 0) return false;
    readFrom(watched[0], output_, output);
    readFrom(watched[1], errors_, errors);
    return true;
  }

  static void readFrom(const pollfd& watched, int& descriptor, std::string& into) {
    if (descriptor < 0 || watched.revents == 0) return;
    char buffer[4096];
    const auto count = ::read(descriptor, buffer, sizeof buffer);
    if (count > 0) {
      into.append(buffer, static_cast<std::size_t>(count));
    } else {
      ::close(descriptor);
      descriptor = -1;
    }
  }

  std::size_t occurrences(const std::string& text) const {
    std::size_t count = 0;
    for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
    return count;
  }

  std::vector<int> closeAfterSpawn_;
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
};

class ShellProcessTest : public testsupport::PlatformFixture {
 protected:
  ShellProcessTest() { fs::create_directories(temporaryFolder); }

  const fs::path temporaryFolder = device.path() / "tmp";
};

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

INSTANTIATE_TEST_SUITE_P(Signals, ShellSignalled, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "CtrlC" : "SIGTERM"; });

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

TEST_F(ShellProcessTest, AtATerminalALineIsEditedAndAnEarlierOneCalledBack) {
  ShellProcess shell({}, temporaryFolder, /*atTerminal=*/true);
  ASSERT_TRUE(shell.printed("> "));

  shell.type("hepl\x7f\x7flp\r");  // two backspaces mend the typing
  ASSERT_TRUE(shell.printed("lists the commands", 1)) << shell.output;
  shell.type("\x1b[A\r");  // the arrow up calls the line back
  ASSERT_TRUE(shell.printed("lists the commands", 2)) << shell.output;
  shell.type("quit\r");

  EXPECT_EQ(shell.finish(), DeviceShell::kSucceeded) << shell.output;
  EXPECT_TRUE(fs::is_empty(temporaryFolder));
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
