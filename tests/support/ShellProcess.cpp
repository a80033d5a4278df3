/*
 * Starts an executable with its standard streams joined to pipes or a pseudo-terminal and lets a
 * test converse with it. Input is written straight to the child, while what it prints is gathered
 * into `output` and `errors` only when a waiting call polls for it. A descriptor of -1 is closed
 * or ended, and a `pid_` of -1 means there is no child left to kill. finish() reaps the child and
 * so comes last.
 */
#include "tests/support/ShellProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tests/support/SpawnArguments.h"

extern char** environ;

namespace testsupport {
namespace {

// Longer than any start or step of the shell under the sanitizers, with two tests a core.
constexpr auto kLimit = std::chrono::seconds(60);

// A new pseudo-terminal: its controlling side, and the name the process opens its other side by.
int openTerminal(std::string& name) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) throw std::runtime_error("pty");
  name = ::ptsname(terminal);
  return terminal;
}

// Takes one chunk from a stream poll reported on. A hang-up is a report too: only the read shows
// whether text is still left.
void readFrom(const pollfd& watched, int& descriptor, std::string& into) {
  if (descriptor < 0 || watched.revents == 0) return;
  char buffer[4096];
  const auto count = ::read(descriptor, buffer, sizeof buffer);
  // Zero is the end of a pipe; a terminal whose other side is closed fails with EIO on Linux
  // instead. Either way the descriptor becomes -1, which poll passes over.
  if (count > 0) {
    into.append(buffer, static_cast<std::size_t>(count));
  } else {
    ::close(descriptor);
    descriptor = -1;
  }
}

}  // namespace

ShellProcess::ShellProcess(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                           const std::filesystem::path& temporaryFolder, Plumbing plumbing) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::vector<int> closeAfterSpawn;
  std::string terminalName;
  if (plumbing == Plumbing::terminal) {
    output_ = openTerminal(terminalName);
    input_ = ::dup(output_);
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      posix_spawn_file_actions_addopen(&actions, descriptor, terminalName.c_str(), O_RDWR, 0);
    }
  } else {
    int output[2], errors[2];
    // Close-on-exec keeps the test's ends out of the child, while the copies dup2 makes stay open
    // there. A child holding the writing end of its own input would never see it end.
    if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    closeAfterSpawn = {output[1], errors[1]};
    output_ = output[0];
    errors_ = errors[0];
    if (plumbing == Plumbing::terminalInput) {
      input_ = openTerminal(terminalName);
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminalName.c_str(), O_RDWR, 0);
    } else {
      int input[2];
      if (::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
      posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
      closeAfterSpawn.push_back(input[0]);
      input_ = input[1];
    }
  }
  // The test's folder replaces an inherited TMPDIR, which the loop leaves out so that the name
  // does not stand twice.
  std::vector<std::string> environment = {"TMPDIR=" + temporaryFolder.string()};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("TMPDIR=")) environment.emplace_back(*variable);
  }
  std::vector<std::string> argv = {executable.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  auto argvPointers = keyvanttest::spawnArguments(argv);
  auto environmentPointers = keyvanttest::spawnArguments(environment);
  const int spawned =
      posix_spawn(&pid_, argv.front().c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // A pipe ends only when its last writing end is closed, so the test gives up its copies of the
  // child's ends; otherwise reading the output would never come to an end.
  for (const int descriptor : closeAfterSpawn) ::close(descriptor);
  if (spawned != 0) throw std::runtime_error("cannot start " + executable.string());
}

ShellProcess::~ShellProcess() {
  // After finish() the id is -1, which kill would take for every process it may signal. The wait
  // clears away the killed child.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  for (const int descriptor : {input_, output_, errors_}) {
    if (descriptor >= 0) ::close(descriptor);
  }
}

bool ShellProcess::printed(const std::string& text, std::size_t times) {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  // Text read earlier counts as well: to wait for a prompt's second showing, pass 2. The time left
  // shrinks towards one deadline, so other output cannot stretch the wait.
  while (occurrences(text) < times) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return false;
  }
  return true;
}

bool ShellProcess::type(const std::string& keys) {
  return ::write(input_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

void ShellProcess::closeInput() {
  ::close(input_);
  input_ = -1;
}

void ShellProcess::signal(int number) { ::kill(pid_, number); }

int ShellProcess::finish() {
  while (readSome(static_cast<int>(std::chrono::milliseconds(kLimit).count()))) {
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // A child ended by a signal has no exit status and gives -1; one that exited with 3 gives 3.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Watches the exit itself beside the streams, because a process can close its output and still
// run. Watching does not reap it, so finish() can still collect the last text and the status.
std::optional<int> ShellProcess::exitWithin(std::chrono::milliseconds limit) {
  // Readable once the process has exited.
  const int exited = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (exited < 0) throw std::runtime_error("cannot watch the process");
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool ended = false;
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd watched[] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}, {exited, POLLIN, 0}};
    if (::poll(watched, 3, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    readFrom(watched[0], output_, output);
    readFrom(watched[1], errors_, errors);
    ended = watched[2].revents != 0;
  }
  ::close(exited);
  if (!ended) return std::nullopt;
  return finish();
}

bool ShellProcess::tookInput() {
  const auto deadline = std::chrono::steady_clock::now() + kLimit;
  int unread = 0;
  // On Linux, FIONREAD on the writing end of a pipe counts the bytes not yet read from it.
  while (::ioctl(input_, FIONREAD, &unread) == 0 && unread > 0) {
    if ((output_ < 0 && errors_ < 0) || std::chrono::steady_clock::now() >= deadline) return false;
    // Its screens keep flowing meanwhile, so that it never waits on a full pipe.
    readSome(1);
  }
  return unread == 0;
}

bool ShellProcess::readSome(int milliseconds) {
  pollfd watched[] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
  if (output_ < 0 && errors_ < 0) return false;
  if (::poll(watched, 2, milliseconds) <= 0) return false;
  readFrom(watched[0], output_, output);
  readFrom(watched[1], errors_, errors);
  // True may also mean that a stream has just ended; once both have, the next call returns false.
  return true;
}

std::vector<int> ShellProcess::listeningPorts() const {
  const std::filesystem::path process = "/proc/" + std::to_string(pid_);
  std::set<std::string> sockets;
  std::error_code unreadable;
  for (const auto& descriptor : std::filesystem::directory_iterator(process / "fd", unreadable)) {
    const auto target = std::filesystem::read_symlink(descriptor.path(), unreadable).string();
    // The link reads like "socket:[48213]": of its 14 characters the first 8 and the closing
    // bracket go, leaving the inode 48213.
    if (target.starts_with("socket:[")) sockets.insert(target.substr(8, target.size() - 9));
  }
  // Each line: number, local address:port and remote one in hex, state, queues, timers, retransmits,
  // user id, time-out, inode.
  std::vector<int> ports;
  // The table covers the whole network namespace, other processes' sockets included, hence the
  // match by inode.
  std::ifstream table(process / "net" / "tcp");
  std::string line;
  std::getline(table, line);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string number, local, remote, state, queues, timer, retransmits, user, timeout, inode;
    fields >> number >> local >> remote >> state >> queues >> timer >> retransmits >> user >> timeout;
    fields >> inode;
    constexpr const char* kListening = "0A";
    if (state == kListening && sockets.contains(inode)) {
      // For "0100007F:1F90" the port is hex 1F90, which is 8080.
      ports.push_back(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
    }
  }
  return ports;
}

std::size_t ShellProcess::occurrences(const std::string& text) const {
  std::size_t count = 0;
  // Steps on by one character, so overlapping matches count: "aa" stands twice in "aaa".
  for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++count;
  return count;
}

}  // namespace testsupport
