#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The `keyvant` executable run as a person runs it: its standard input a pipe or a terminal the
// test holds, its temporary files in a folder of the test's own. Killed, if still running, when
// it goes.
class ShellProcess {
 public:
  // Where the executable reads and writes.
  enum class Plumbing {
    pipes,
    // Standard input, output and error one pseudo-terminal, read as `output`.
    terminal,
    // Standard input a pseudo-terminal, output and error pipes: a person at a terminal whose
    // screens go to a log.
    terminalInput,
  };

  ShellProcess(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
               const std::filesystem::path& temporaryFolder, Plumbing plumbing = Plumbing::pipes);
  ~ShellProcess();
  ShellProcess(const ShellProcess&) = delete;
  ShellProcess& operator=(const ShellProcess&) = delete;

  // Reads what it prints until `output` holds `text`; false when it ends or the time runs out first.
  bool printed(const std::string& text) { return printed(text, 1); }
  // Reads what it prints until `text` stands in it `times` times.
  bool printed(const std::string& text, std::size_t times);

  // Types `keys` into its standard input; false when they could not all be written.
  bool type(const std::string& keys);
  void closeInput();
  void signal(int number);

  // Reads to the end and waits for the exit: the status, or -1 when it did not exit by itself.
  int finish();
  // Reads what it prints until it exits, for at most `limit`: the status as finish() gives it, or
  // none when it still runs then.
  std::optional<int> exitWithin(std::chrono::milliseconds limit);
  // Reads what it prints until it has read all that was typed into its pipe; false when it has not
  // within the time limit.
  bool tookInput();

  pid_t pid() const { return pid_; }
  // The TCP ports it listens on: its local servers'.
  std::vector<int> listeningPorts() const;

  std::string output;
  std::string errors;

 private:
  // False once both streams ended or nothing came within `milliseconds`.
  bool readSome(int milliseconds);
  std::size_t occurrences(const std::string& text) const;

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
};

}  // namespace testsupport
