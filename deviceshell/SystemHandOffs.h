#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"

namespace deviceshell {

// What the app hands the phone's system while one command runs, as the shell shows it after the
// command: "opens URL" for each address the app asked the system to open, "opened URL" for each
// one an app on the phone took, and "copied TEXT" when the app left a new text on the general
// pasteboard. Made before the command, so that only what the command set off is shown. Main
// thread only.
class SystemHandOffs {
 public:
  SystemHandOffs();

  void write(std::ostream& output) const;

 private:
  std::vector<platform::URL> asked_;
  std::vector<platform::URL> opened_;
  std::optional<std::string> pasteboard_;
};

}  // namespace deviceshell
