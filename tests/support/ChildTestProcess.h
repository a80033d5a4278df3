#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/SpawnArguments.h"

extern char** environ;

namespace keyvanttest {

// Starts this test binary again to run only the tests `filter` names, disabled ones included, with
// `variables` ("NAME=value") added to its environment and its standard output dropped. The
// parent's test selection, sharding and report file are not the child's. The child's id, or -1.
inline pid_t startChildTestProcess(const std::string& filter, const std::vector<std::string>& variables) {
  const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> arguments{executable, "--gtest_filter=" + filter,
                                     "--gtest_also_run_disabled_tests"};
  std::vector<std::string> environment = variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("GTEST_")) environment.emplace_back(*variable);
  }
  auto argv = spawnArguments(arguments);
  auto envp = spawnArguments(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int status = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return status == 0 ? child : -1;
}

// Waits for the child through `pumpUntil` (a fixture's, taking the condition), killing it when that
// gives up; whether it exited with status 0.
template <typename PumpUntil>
bool childTestProcessSucceeded(pid_t child, PumpUntil&& pumpUntil) {
  int status = 0;
  if (!pumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; })) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the child and waits for it as above: whether it ran and its tests passed.
template <typename PumpUntil>
bool childTestProcessPasses(const std::string& filter, const std::vector<std::string>& variables,
                            PumpUntil&& pumpUntil) {
  const pid_t child = startChildTestProcess(filter, variables);
  return child > 0 && childTestProcessSucceeded(child, std::forward<PumpUntil>(pumpUntil));
}

}  // namespace keyvanttest
