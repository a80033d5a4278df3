#include "deviceshell/TerminalInput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
// After <cstdio>: the line editor's header needs FILE.
#include <editline/readline.h>

#include "deviceshell/Interruption.h"
#include "platform/foundation/LazyLibrary.h"

namespace deviceshell {
namespace {

constexpr const char* kPrompt = "> ";

// The line editor, opened only when a person types at a terminal: scripts and piped input never
// load it.
struct LineEditor {
  decltype(&::rl_initialize) initialize = nullptr;
  decltype(&::using_history) usingHistory = nullptr;
  decltype(&::rl_callback_handler_install) installHandler = nullptr;
  decltype(&::rl_callback_read_char) readChar = nullptr;
  decltype(&::rl_callback_handler_remove) removeHandler = nullptr;
  decltype(&::add_history) addHistory = nullptr;
  decltype(&::rl_catch_signals) catchSignals = nullptr;
  decltype(&::rl_readline_name) readlineName = nullptr;
  decltype(&::rl_outstream) outstream = nullptr;
};

const LineEditor& lineEditor() {
  static const LineEditor editor = [] {
    // The major version is the interface the header describes.
    static const platform::LazyLibrary library("libedit.so.2");
    LineEditor loaded;
    loaded.initialize = library.function<decltype(::rl_initialize)>("rl_initialize");
    loaded.usingHistory = library.function<decltype(::using_history)>("using_history");
    loaded.installHandler =
        library.function<decltype(::rl_callback_handler_install)>("rl_callback_handler_install");
    loaded.readChar = library.function<decltype(::rl_callback_read_char)>("rl_callback_read_char");
    loaded.removeHandler =
        library.function<decltype(::rl_callback_handler_remove)>("rl_callback_handler_remove");
    loaded.addHistory = library.function<decltype(::add_history)>("add_history");
    loaded.catchSignals = library.variable<decltype(::rl_catch_signals)>("rl_catch_signals");
    loaded.readlineName = library.variable<decltype(::rl_readline_name)>("rl_readline_name");
    loaded.outstream = library.variable<decltype(::rl_outstream)>("rl_outstream");
    return loaded;
  }();
  return editor;
}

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
  const auto& editor = lineEditor();
  // The editor's own handlers would pass the signal on to the whole process group.
  *editor.catchSignals = 0;
  *editor.readlineName = "keyvant";
  editor.initialize();
  editor.usingHistory();
}

std::optional<std::string> TerminalInput::readLine() {
  const auto& editor = lineEditor();
  typed = {};
  editor.installHandler(kPrompt, takeLine);
  while (!typed.finished) {
    if (!Interruption::waitForInput(STDIN_FILENO)) {
      // The line being typed goes; the next output starts on a line of its own.
      std::fputc('\n', *editor.outstream ? *editor.outstream : stdout);
      break;
    }
    editor.readChar();
  }
  editor.removeHandler();
  if (typed.text && !typed.text->empty()) editor.addHistory(typed.text->c_str());
  return typed.finished ? typed.text : std::nullopt;
}

}  // namespace deviceshell
