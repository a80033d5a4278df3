#include "deviceshell/TerminalInput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
// After <cstdio>: the line editor's header needs FILE.
#include <editline/readline.h>

#include "deviceshell/Interruption.h"

namespace deviceshell {
namespace {

constexpr const char* kPrompt = "> ";

// The line editor hands a finished line to a plain function: this is where it leaves it.
struct TypedLine {
  bool finished = false;
  // Absent at the end of input (Ctrl-D on an empty line).
  std::optional<std::string> text;
};
TypedLine typed;

void takeLine(char* line) {
  const std::unique_ptr<char, decltype(&std::free)> owned(line, &std::free);
  typed.finished = true;
  typed.text = line ? std::optional<std::string>(line) : std::nullopt;
}

}  // namespace

TerminalInput::TerminalInput() {
  // The editor's own handlers would pass the signal on to the whole process group.
  rl_catch_signals = 0;
  rl_readline_name = "keyvant";
  rl_initialize();
  using_history();
}

std::optional<std::string> TerminalInput::readLine() {
  typed = {};
  rl_callback_handler_install(kPrompt, takeLine);
  while (!typed.finished) {
    if (!Interruption::waitForInput(STDIN_FILENO)) {
      // The line being typed goes; the next output starts on a line of its own.
      std::fputc('\n', rl_outstream ? rl_outstream : stdout);
      break;
    }
    rl_callback_read_char();
  }
  rl_callback_handler_remove();
  if (typed.text && !typed.text->empty()) add_history(typed.text->c_str());
  return typed.finished ? typed.text : std::nullopt;
}

}  // namespace deviceshell
