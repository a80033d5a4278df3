/*
 * Runs the sqlite3 command-line tool as a child process with its standard output sent to a file,
 * waits for it to end and returns the file's text.
 */
#include "tests/search_ui/Sqlite3Tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/SpawnArguments.h"

namespace searchkittest {

std::string runSqlite3(const std::filesystem::path& file, const std::string& sql, const std::filesystem::path& scratch) {
  const auto output = scratch / "sqlite3.out";
  std::vector<std::string> texts = {"sqlite3", file.string(), sql};
  auto argv = keyvanttest::spawnArguments(texts);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Truncating matters when the same directory is used again: a shorter result would otherwise
  // keep the tail of the earlier one.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "sqlite3", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return "cannot run sqlite3";
  int status = 0;
  // The output is complete only once the child has ended, so the file must not be read before
  // this.
  waitpid(child, &status, 0);
  std::ostringstream text;
  text << std::ifstream(output).rdbuf();
  return text.str();
}

}  // namespace searchkittest
