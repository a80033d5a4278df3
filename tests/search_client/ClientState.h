#pragma once

#include <memory>
#include <string>
#include <vector>

namespace searchclienttest {

// The search client's process-wide state started afresh, and the console's lines collected, for
// as long as the object lives.
class ClientState {
 public:
  ClientState();
  ~ClientState();
  ClientState(const ClientState&) = delete;
  ClientState& operator=(const ClientState&) = delete;

  std::vector<std::string> consoleLines() const;

 private:
  static void reset();

  struct ConsoleLines;
  std::shared_ptr<ConsoleLines> console_;
};

}  // namespace searchclienttest
